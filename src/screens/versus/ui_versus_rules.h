#pragma once

#include <array>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class Image;
class TextLocalizerBase;
class UILeftOrRight;
class UIVersusInputSettings;
class UIVersusSettings;
class VersusSprites;
class uGuiPadSelection;

/// The rules screen of the versus set-up. Its lines write straight into the settings and the match state, from which
/// the selection, the room and the battle read them.
class UIVersusRules : public Component {
public:
    /// The cursor's first line begins with these.
    MEMBER_ENUM(eRules, int, UserCount, Input, Time, Area, Hyper, WinCount, Visibility, Infra);
    MEMBER_ENUM(ePublicType, int, Public, Follower, Friend, Password, Num);

    /// The time limits on offer, in seconds; 0 is none.
    static constexpr std::array timeEdit{0, 90, 120, 150, 180, 240, 300};
    /// Of the next room.
    static inline ePublicType _visibility = ePublicType::Public;

    /// The room is listed in the lobby.
    static bool isPublicMatch();
    static bool usePassWord();
    /// Empty for a room without one.
    static std::string password();
    static std::string GetPublicityStr(ePublicType visibility);

    /// From a duel to a tag match and, online, on to a room in which players may sit out.
    void ChangeNumUser();
    void ChangeTime(int direction);
    void ChangeArea();
    void ChangeHyper();
    void ChangeWinCount(int direction);
    void ChangeVisibility();
    void SwitchInput();
    void SwitchInfra();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    static void CheckVisibility();

    void Change(eRules rule, int direction);
    void ShowLine(eRules rule, bool shown);
    void RefleshUser();
    void RefleshTime();
    void RefleshArea();
    void RefleshHyper();
    void RefleshWinCount();
    void RefleshVisibility();

    Ref<UIVersusSettings> _settings;
    Ref<UIVersusInputSettings> _inputSettings;
    Ref<UILeftOrRight> _numUI;
    Ref<UILeftOrRight> _timeUI;
    Ref<UILeftOrRight> _areaUI;
    Ref<UILeftOrRight> _hyperModeUI;
    Ref<UILeftOrRight> _winCountUI;
    Ref<UILeftOrRight> _visiblityUI;
    Ref<SceneObject> _seatingLine;         ///< opens the input settings panel, which only a local match has
    Ref<TextLocalizerBase> _winCountText;  ///< that line's name
    Ref<TextLocalizerBase> _titleText;
    Ref<Image> _backImage;
    AssetRef<VersusSprites> _versusSprites;

    Ref<uGuiPadSelection> _padSelection;
    int timeEditIndex = -1;  ///< -1 while the limit is none of those on offer
};

}  // namespace zentrox
