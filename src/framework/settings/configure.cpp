/*
 * Answers for the settings that depend on more than their stored value: the session, the battle,
 * the language or the screen. The versus getters put the ranked rules before the player's choice
 * without overwriting it, so the choice applies again afterwards.
 */
#include "framework/settings/configure.h"

#include "battle/battle_manager.h"
#include "engine/platform/screen.h"
#include "framework/localization/localization.h"
#include "net/network_manager.h"
#include "screens/battle/ui_photo_mode.h"

namespace zentrox {
namespace {

constexpr int kRankedWins = 2;

bool IsRankedSession() {
    return NetworkManager::isExists() && NetworkManager::Instance()->sessionType() == eSessionType::RankMatch;
}

bool IsOnlineRanked() { return NetworkManager::isOnline() && IsRankedSession(); }

}  // namespace

void Configure::SetHideHud(bool hide) {
    _hideHud.SetValue(hide);
    if (UIPhotoMode::isExists()) {
        UIPhotoMode::Instance()->RefleshPhotoMode();
    }
}

CachedBoolPrefs& Configure::obutton() {
    // A local static puts off reading the language until the first call, instead of during static
    // initialization.
    static CachedBoolPrefs setting("oButtonPS", Localization::currentLanguage() == eLanguage::Japanese);
    return setting;
}

void Configure::GetResolution(int index, int& width, int& height) {
    // Taken once, because the screen reports whatever size was set last.
    static const Resolution kNative = Screen::resolution();

    // Kept as an int, because a modulo by the unsigned size would turn a negative index into a
    // huge number.
    const int count = touchResolutionsHeight.size();
    // Wraps both ways: with five entries, -1 becomes 4 and 5 becomes 0.
    const int entry = (index % count + count) % count;
    _resolutionMobile.SetValue(entry);
    height = entry == 0 ? kNative.height : touchResolutionsHeight[entry];
    // Multiplying first keeps the integer division exact enough: a 2400 by 1080 screen at height
    // 720 gives 1600.
    width = kNative.width * height / kNative.height;
}

void Configure::SetResolution(int index) {
    int width = 0;
    int height = 0;
    GetResolution(index, width, height);
    Screen::SetResolution(width, height);
}

bool Configure::versusHyperMode() { return IsOnlineRanked() || _versusHyperMode.Value(); }

bool Configure::versusZone() { return IsOnlineRanked() || _versusZone.Value(); }

int Configure::versusMatchCount() {
    // A ranked match keeps its rules when the connection drops in the middle of it.
    const bool startedOnline = BattleManager::isExists() && BattleManager::Instance()->isOnlineStarted();
    if ((NetworkManager::isOnline() || startedOnline) && IsRankedSession()) {
        return kRankedWins;
    }
    // The stored default is 0, which counts as one win here.
    return std::max(1, _versusMatchCount.Value());
}

void Configure::SetVersusMatchCount(int wins) {
    Log::Info("versusMatchCount:{0}", wins);
    _versusMatchCount.SetValue(wins);
}

int Configure::currentDictionary() { return ToInt(Localization::currentLanguage()); }

}  // namespace zentrox
