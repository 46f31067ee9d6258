#pragma once

#include <array>

#include "framework/match/match_rule.h"
#include "framework/settings/cached_prefs.h"

namespace zentrox {

/// Whether the touch controls walk the creature by themselves.
enum class TouchInputType { Auto, Manual };
/// The battle's touch layouts that walk the creature by themselves: the signs that lift with a tap, the plainer signs
/// that stand until their arm's half is tapped, or gestures of one finger for each arm.
enum class TouchLayout { Signs, PlainSigns, Gestures, Manual, Num };

/// The player's settings. A change reaches the disk with the next `PlayerPrefsWrapper::Save`.
class Configure {
public:
    /// The heights that the phone edition offers; 0 is the device's own.
    static constexpr std::array touchResolutionsHeight{0, 1080, 720, 630, 480};
    /// A versus match is won by one to this many rounds.
    static constexpr int kMostVersusWins = 3;
    static constexpr int kQualityLevelCount = 3;

    /// Hiding the HUD hides names and posture gauges too.
    static bool hideHud() { return _hideHud.Value(); }
    static void SetHideHud(bool hide);
    static bool hideName() { return hideHud() || _hideName.Value(); }
    static void SetHideName(bool hide) { _hideName.SetValue(hide); }
    static bool hidePosture() { return hideHud() || _hidePosture.Value(); }
    static void SetHidePosture(bool hide) { _hidePosture.SetValue(hide); }

    static int gyroMode() { return _gyroMode.Value(); }
    static void SetGyroMode(int mode) { _gyroMode.SetValue(mode); }
    static bool vibEnable() { return _vibEnable.Value(); }
    static void SetVibEnable(bool enable) { _vibEnable.SetValue(enable); }
    static float mouseSensivityX() { return _mouseSensivityX.Value(); }
    static void SetMouseSensivityX(float value) { _mouseSensivityX.SetValue(value); }
    static float mouseSensivityY() { return _mouseSensivityY.Value(); }
    static void SetMouseSensivityY(float value) { _mouseSensivityY.SetValue(value); }
    /// The right face button confirms. By default it does if the language is Japanese when this is first asked.
    static bool obuttonBehavior() { return obutton().Value(); }
    static void SetObuttonBehavior(bool confirms) { obutton().SetValue(confirms); }

    static float Brightness() { return _brightness.Value(); }
    static void SetBrightness(float value) { _brightness.SetValue(value); }
    /// The render quality's level.
    static int urpQuality() { return _urpQuality.Value(); }
    static void SetUrpQuality(int level) { _urpQuality.SetValue(level); }
    static bool photomodeDof() { return _photomodeDof.Value(); }
    static void SetPhotomodeDof(bool on) { _photomodeDof.SetValue(on); }
    static bool hasFullScreenPrefs() { return PlayerPrefsWrapper::HasKey(kFullScreenKey); }
    static bool fullScreen() { return _fullScreen.Value(); }
    static void SetFullScreen(bool on) { _fullScreen.SetValue(on); }

    static int resolutionMobileIndex() { return _resolutionMobile.Value(); }
    /// Stores the choice of an entry, wrapped into the table, and gives its size in the shape of the device's screen.
    static void GetResolution(int index, int& width, int& height);
    static void SetResolution(int index);

    static int versusDefaultRule() { return _versusDefaultRule.Value(); }
    static void SetVersusDefaultRule(int rule) { _versusDefaultRule.SetValue(rule); }
    static int versusMatchLevelup() { return _versusMatchLevelup.Value(); }
    static void SetVersusMatchLevelup(int levelup) { _versusMatchLevelup.SetValue(levelup); }
    /// A ranked match always has hyper mode and the shrinking zone, and takes two wins.
    static bool versusHyperMode();
    static void SetVersusHyperMode(bool on) { _versusHyperMode.SetValue(on); }
    static bool versusZone();
    static void SetVersusZone(bool on) { _versusZone.SetValue(on); }
    static int versusMatchCount();
    static void SetVersusMatchCount(int wins);

    /// These are fixed in this game. Their setters still store, for the tables that other editions read.
    static constexpr bool uiBloom() { return true; }
    static void SetUiBloom(bool on) { PlayerPrefsWrapper::SetInt("uiBloom", on); }
    static constexpr int dualMode() { return 0; }
    static void SetDualMode(int mode) { PlayerPrefsWrapper::SetInt("twoHandStyle", mode); }
    static constexpr bool easyCtrl() { return false; }
    static void SetEasyCtrl(bool on) { PlayerPrefsWrapper::SetInt("prefsEasyCtrl", on); }
    static constexpr float gyroSensivityX() { return 0.5f; }
    static void SetGyroSensivityX(float value) { PlayerPrefsWrapper::SetFloat("GyroSensivityX", value); }
    static constexpr float gyroSensivityY() { return 0.5f; }
    static void SetGyroSensivityY(float value) { PlayerPrefsWrapper::SetFloat("GyroSensivityY", value); }
    static constexpr float gyroBlendPower() { return 2; }
    static void SetGyroBlendPower(float value) { PlayerPrefsWrapper::SetFloat("GyroBlendPower", value); }
    /// Only the manual layout leaves the walk to the player.
    static TouchInputType touchInputType() {
        return touchLayout() == TouchLayout::Manual ? TouchInputType::Manual : TouchInputType::Auto;
    }
    static TouchLayout touchLayout() { return static_cast<TouchLayout>(_touchLayout.Value()); }
    static void SetTouchLayout(TouchLayout layout) { _touchLayout.SetValue(static_cast<int>(layout)); }
    static constexpr bool watchingEnable() { return true; }

    /// The language, counted from 0.
    static int currentDictionary();

private:
    static constexpr std::string_view kFullScreenKey = "fullscreen";

    static CachedBoolPrefs& obutton();

    static inline CachedBoolPrefs _hideHud{"prefsHideHud", false};
    static inline CachedBoolPrefs _hideName{"prefsHideName", false};
    static inline CachedBoolPrefs _hidePosture{"prefsHidePosture", false};
    static inline CachedIntPrefs _gyroMode{"prefsGyro", 1, 0, 1};
    static inline CachedBoolPrefs _vibEnable{"prefsVib", true};
    static inline CachedFloatPrefs _mouseSensivityX{"MouseSensivityX", 0.5f, 0, 1};
    static inline CachedFloatPrefs _mouseSensivityY{"MouseSensivityY", 0.5f, 0, 1};
    static inline CachedFloatPrefs _brightness{"Brightness", 1, 0, 1};
    static inline CachedIntPrefs _urpQuality{"urpQualityPrefs", 0, 0, kQualityLevelCount - 1};
    static inline CachedBoolPrefs _photomodeDof{"photo_dof", false};
    static inline CachedBoolPrefs _fullScreen{kFullScreenKey, false};
    static inline CachedIntPrefs _resolutionMobile{"ResolutionMobile", 0, 0, touchResolutionsHeight.size() - 1};
    static inline CachedIntPrefs _versusDefaultRule{"defaultRule", static_cast<int>(eMatchRule::Vs_Solo),
                                                    static_cast<int>(eMatchRule::Vs_Solo),
                                                    static_cast<int>(eMatchRule::Vs_Tag)};
    static inline CachedIntPrefs _versusMatchLevelup{"vsMatchLevel", 0};
    static inline CachedBoolPrefs _versusHyperMode{"vsHyper", true};
    static inline CachedBoolPrefs _versusZone{"vZone", false};
    static inline CachedIntPrefs _versusMatchCount{"vsMatch", 0, 0, kMostVersusWins};
    static inline CachedIntPrefs _touchLayout{"touchLayout", 0, 0, static_cast<int>(TouchLayout::Num) - 1};
};

}  // namespace zentrox
