#pragma once

#include "engine/scene/component.h"
#include "framework/localization/language.h"

namespace zentrox {

class Slider;
class TextLocalizerBase;
class UILeftOrRight;
class UINameInput;
class uGuiPadSelection;

/// The settings: a scene over the title and the home menu, or a panel of the pause menu. A change takes effect at once,
/// and reaches the disk when the screen is hidden.
class UISettings : public Component {
public:
    /// The rows, in the cursor's order.
    enum class eConfigure { Language, Bgm, Se, EasyControl, Vibration, KeyConfig, Hud, UserName, Accounts, Linkage };

    void SwitchLanguage(int direction);
    /// These two apply the sliders.
    void SetBgmVolume();
    void SetSeVolume();
    float bgmVolume() const;
    float seVolume() const;
    void VibOnOff();
    void EasyOnOff();

    void StartNameInput();
    void ToKeyConfig();
    void ToGraphics();
    /// Asks, and then erases the current slot.
    void ClearSavedata();

    /// Leaves, unless a language is loading.
    void Fadeout();
    /// Destroys the root, for which whoever loaded the scene is waiting.
    void Close() { Destroy(_root); }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void HideRow(eConfigure row);
    bool isLoadingLanguage() const { return _languageLoadingSign->activeSelf(); }
    void OnLanguageLoaded();
    Routine YieldToKeyConfig();

    void UpdateLanguage();
    void UpdateVib();
    void RefleshEasy();
    void UpdateUserName();
    void RefleshControllerText();

    Ref<SceneObject> _root;  ///< empty in the pause menu, which keeps its panel
    std::vector<Ref<SceneObject>> _selectionRoots;
    Ref<UILeftOrRight> _languageUI;
    Ref<SceneObject> _languageLoadingSign;
    Ref<Slider> _bgmSlider;
    Ref<Slider> _seSlider;
    Ref<UILeftOrRight> _viveUI;
    Ref<TextLocalizerBase> _easyText;
    Ref<TextLocalizerBase> _userNameText;
    Ref<TextLocalizerBase> _controllerText;
    Ref<uGuiPadSelection> _keyConfigRoot;
    Ref<SceneObject> _graphicRoot;
    Ref<UINameInput> _userNameInput;

    Ref<uGuiPadSelection> _padsel;
    AvailableLanguage _nextLanguage = AvailableLanguage::English;
    bool _isLeaving = false;
};

}  // namespace zentrox
