/*
 * Plays a user at the menus: each press, tap or hold is a pair of queued events, down and up, with
 * frames run after both so that the game can react to one before the other comes. The spawning
 * helpers build canvases and menus from JSON text and run the same settling frames, so a test can
 * act on the result at once.
 */
#include "tests/support/menu_fixture.h"

#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "input/control_manager.h"

namespace zentrox {
namespace {

using namespace input_events;

constexpr int kSettleFrames = 3;

}  // namespace

int MenuTest::StartSaveWithPartner() {
    PlayerPrefs::Reload(0, true);
    SaveDataManager& manager = *SaveDataManager::Instance();
    manager.SetDefault();
    Savedata& save = manager.currentSavedata();
    save.SetFeatureUnlocked(eUnlockFeatures::TwoParty);
    const int partner = save.AddNewUnit(eCreatureType::Blue)._id;
    // Slot 0 takes the unit at the front of the save's list, and slot 1 the one just added, whose
    // id is the answer.
    manager.SetCampaignSelectedUnit(0, save._unitParams.front()._id);
    manager.SetCampaignSelectedUnit(1, partner);
    return partner;
}

void MenuTest::SetUp() {
    Boot();
    for (const int pad : {0, 1}) {
        QueueInput(PadPlugged{pad, {.name = "Test Pad", .hardwareId = "test"}});
    }
    // One press on pad 0 makes the pad the device in control, which the assertion confirms before
    // a test begins.
    Press(PadElement::LeftShoulder);
    ASSERT_EQ(ControlManager::controlDevice(), eControlDevice::Pad);
}

void MenuTest::Send(Any down, Any up) {
    QueueInput(std::move(down));
    RunFrames(kSettleFrames);
    QueueInput(std::move(up));
    RunFrames(kSettleFrames);
}

void MenuTest::Press(PadElement button, int pad) { Send(PadChanged{pad, button, 1}, PadChanged{pad, button, 0}); }

void MenuTest::Press(Key key) { Send(KeyChanged{key, true}, KeyChanged{key, false}); }

// The target's own x and y serve as the finger's point, with no camera or canvas conversion.
void MenuTest::Tap(const Component& target) {
    const Vector2 point{target.transform().position().x, target.transform().position().y};
    Send(FingerChanged{0, TouchPhase::Began, point}, FingerChanged{0, TouchPhase::Ended, point});
}

void MenuTest::Hold(Key key, float seconds) {
    QueueInput(KeyChanged{key, true});
    RunSeconds(seconds);
    QueueInput(KeyChanged{key, false});
    RunFrames(kSettleFrames);
}

Ref<SceneObject> MenuTest::SpawnOnCanvas(std::string_view json) {
    const Ref<SceneObject> object = Spawn(json, Spawn(R"({"components": {"Canvas": {}}})")->transform());
    RunFrames(kSettleFrames);
    return object;
}

Ref<SceneObject> MenuTest::SpawnMenu(const std::vector<std::string>& buttons, std::string_view fields) {
    std::string children;
    for (const std::string& name : buttons) {
        // Each entry ends in a comma, which stays valid because the cursor's entry follows the
        // buttons, even when there are none. Names go in unescaped.
        children += '"' + name + R"(": {"components": {"Button": {}}}, )";
    }
    return SpawnOnCanvas(R"({"children": {)" + children + R"(
        "Cursor": {"components": {"UiRect": {"size": 10, "ignoresLayout": true}}}},
        "components": {"ColumnLayout": {},
                       "Animator": {"realTime": true, "animations": {"states": {"fadeout": {"length": 0.5}}}},
                       "uGuiPadSelection": {"_cursor": "Cursor", )" +
                         std::string(fields) + "}}}");
}

}  // namespace zentrox
