#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "framework/save/personal_param.h"
#include "menus/shop/ui_sp_or_money.h"
#include "services/accounts/unit_upgrade.h"

namespace zentrox {

class Animator;
class Button;
class Control;
class RadarChartPolygonUGUI;
class TextLocalizerBase;
class UIEnforce;
class UIUnitParam;
class UIUnitSelectorElement;
class UiGroup;
class uGuiPadSelection;
struct UnitParamForSave;

/// The plus and minus buttons of one growth value.
class UIEnforceElement : public Component {
public:
    void Plus();
    void Minus();
    void SetActivePlus(bool active);
    void SetActiveMinus(bool active);
    void SetOwner(UIEnforce& owner, int param);

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    void ShowTouch();

    Ref<UIEnforce> _endorce;
    int _param = 0;
    Ref<Button> _plus;
    Ref<Button> _minus;
};

/// Marks the flash that runs over the unit's values when a raise is applied; the page plays it.
class UILevelUp : public Component {};

/// The upgrade page: souls buy points of a party unit's five growth values, and lowering one gives back half of what
/// the points cost. A unit bought with SP keeps its values on the account as well, and may pay with SP.
class UIEnforce : public Component {
public:
    static constexpr int levelCap = services::kHighestUnitLevel;
    static constexpr int kLowest = services::kLowestParam;
    static constexpr int kHighest = services::kHighestParam;

    /// What one point costs a unit of that level.
    static int GetConsumeSouls(int level) { return services::PointSouls(level); }
    /// The price of a raise from one sum of values to another at the unit's level, or the refund of a fall.
    static int GetConsumeSouls(int level, int current, int next);

    /// Holds a direction to repeat its step.
    struct StayCounter {
        static constexpr float _thresould = 0.5f;
        static constexpr float _interval = 0.15f;

        /// True when a repeated step is due.
        bool Update(bool held, float delta);

        float stayTime = 0;
        int count = 0;
    };

    void UpdateParamIndex(int index);
    void RefleshSouls();
    void IncrementValune();
    void DecrementValue();
    /// Pays with souls.
    void Confirm() { Confirm(ePurchaseType::Normal, ""); }
    void Confirm(ePurchaseType currency, std::string id);
    void Confirm2(ePurchaseType currency);
    void Reset();
    void ResetValue();
    void UpdatePlusMinus();
    void UpdateOverride();
    void ChangeSelectedUnit();
    void UpdateUnit();

    int currentValueSum() const;
    int nextValueSum() const;
    bool selectedEnable() const;
    int nextValue(int param) const { return _nextValue.at(param); }
    int selectedParam() const { return _selectedParam; }
    UnitParamForSave* unit() const;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    Routine OnStartRoutine() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    static constexpr int kCount = ToInt(PERSONALPARAM::NUM);

    Routine WaitForBalance();
    Routine ShowNextFrame();
    Routine Blink();
    void OnUploaded(bool success, std::string error, ePurchaseType currency);
    int SpPrice(int souls) const;
    void ShowRadar();
    /// The row under the cursor keeps its highlight while the focus rests on the confirm control, or on nothing.
    void MarkSelectedRow();

    Ref<UIUnitParam> _unitParams;
    std::array<Ref<UIEnforceElement>, kCount> _elements;  ///< optional: else the panel's rows carry them
    Ref<uGuiPadSelection> _selection;
    Ref<Button> _back;
    Ref<TextLocalizerBase> _enforceText;
    Ref<TextLocalizerBase> _descriptionText;
    Ref<Button> _enforceButton;
    Ref<Button> _resetButton;
    Ref<UISpOrMoney> _spOrMoney;
    Ref<Animator> _animator;  ///< this and the rest are optional
    Ref<Animator> _levelupAnim;
    Ref<UiGroup> _canvasGroup;
    AssetRef<AudioClip> _powerUp;
    Ref<UIUnitSelectorElement> _unitIcon;
    Ref<SceneObject> _switchLR;
    Ref<RadarChartPolygonUGUI> _radar;

    std::array<int, kCount> _currentValue{};
    std::array<int, kCount> _nextValue{};
    int _selectedParam = -1;
    std::string _paramName;
    StayCounter _stayCountR;
    StayCounter _stayCountL;
    Ref<Control> _markedRow;
    int _lastIndex = -2;
    bool _uploading = false;  ///< one upload at a time
    bool _started = false;
};

}  // namespace zentrox
