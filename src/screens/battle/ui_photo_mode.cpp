/*
 * Works the photo mode's panel, turning its entries into changes of the battle's time scale, the
 * photo volume and the scenery, and writing pictures to disk. The photo volume's profile itself
 * holds the temperature and the depth of field, so the labels are read back from there by
 * RefreshValues after each change. The time setting is kept in a flag that PhotmodeUpdate compares
 * with the battle's own mode on each call. SetupPostProcess has to come before the rest, as it
 * gives the profile its first values. Taking a picture runs as a routine over several frames, and
 * a flag keeps a second one from starting meanwhile.
 */
#include "screens/battle/ui_photo_mode.h"

#include <cmath>
#include <ctime>

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/cameras/camera_manager.h"
#include "battle/cameras/photo_camera.h"
#include "battle/tutorial/tutorial.h"
#include "creatures/body/creature_body.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/picture.h"
#include "engine/render/post_volume.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "engine/ui/text.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "input/control_manager.h"
#include "net/network_manager.h"
#include "screens/battle/ui_pause.h"
#include "screens/battle/ui_watching_hud.h"
#include "touch/cursor/pad_selection.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using eMenu = UIPhotoMode::eMenu;

constexpr std::string_view kEnvironmentTag = "Environment";
/// How much the photo look blurs what is out of focus.
constexpr float kDepthOfField = 0.7f;
/// Long enough to read a path, in seconds of real time, as time may be stopped.
constexpr float kSavedNoticeSeconds = 5;

std::string OnOff(bool on) { return Localization::Get(on ? "UI_ON" : "UI_OFF"); }

}  // namespace

REGISTER_COMPONENT(UIPhotoMode);

void UIPhotoMode::ListFields(FieldList& fields) {
    fields.Add("_padSelection", _padSelection);
    fields.Add("_values", _values);
    fields.Add("_hints", _hints);
    fields.Add("_savedNotice", _savedNotice);
    fields.Add("_watchingHud", _watchingHud);
    fields.Add("_photoCamera", _photoCamera);
    fields.Add("_volume", _volume);
    fields.Add("_photoVolume", _photoVolume);
}

void UIPhotoMode::ListActions(ActionList& actions) {
    actions.Add("ToggleTime", this, &UIPhotoMode::ToggleTime);
    actions.Add("ChangeTempature", this, &UIPhotoMode::ChangeTempature);
    actions.Add("ChangeDof", this, &UIPhotoMode::ChangeDof);
    actions.Add("ToggleEnvironment", this, &UIPhotoMode::ToggleEnvironment);
    actions.Add("TakePicture", this, &UIPhotoMode::TakePicture);
    actions.Add("Hide", this, &UIPhotoMode::Hide);
}

std::filesystem::path UIPhotoMode::PictureFolder() { return Application::dataFolder() / "pictures"; }

// All three must hold: the hidden HUD, the depth of field setting, and no tutorial running. The
// panel's own entry does not ask this, so ChangeDof can blur the picture while this is false.
bool UIPhotoMode::enabledDof() {
    return Configure::hideHud() && Configure::photomodeDof() && !Tutorial::tutorialExec();
}

// Static, so that it can be asked before the panel exists. A missing panel or a missing photo
// camera both count as not watching.
bool UIPhotoMode::PhotoWatch() {
    const Ref<UIPhotoMode> panel = InstanceIfExist();
    return panel && panel->_photoCamera && panel->_photoCamera->isActiveAndEnabled();
}

void UIPhotoMode::Initialize() { SetupPostProcess(); }

// The pause menu calls this at its start, when the panel may not have been created yet.
void UIPhotoMode::SetupPostProcess() {
    // Switching the panel on creates it, and Initialize then comes back to this method to do the
    // work below. It is switched off again at once, so the menu's start does not leave it showing.
    if (!isCreated()) {
        object().SetActive(true);
        object().SetActive(false);
        return;
    }
    // Explicit zeros give both values a neutral start. RefleshPhotoMode below may raise the depth
    // of field again at once, if the settings ask for it.
    _photoVolume->profile().temperature = 0;
    _photoVolume->profile().depthOfField = 0;
    _photoVolume->SetEnabled(false);
    RefleshPhotoMode();
    UpdateGrading();
}

void UIPhotoMode::RefleshPhotoMode() {
    _photoVolume->profile().depthOfField = enabledDof() ? kDepthOfField : 0;
    // The photo look outlives the panel while the HUD is hidden, so closing the panel alone does
    // not always end it.
    _photoVolume->SetEnabled(object().activeSelf() || Configure::hideHud());
}

// The weight runs against the setting: a brightness of 1 gives a weight of 0 and leaves the stage
// as it is, while 0.25 gives 0.75.
void UIPhotoMode::UpdateGrading() { _volume->SetWeight(1 - Configure::Brightness()); }

float UIPhotoMode::temperature() const { return _photoVolume->profile().temperature.value_or(0); }

void UIPhotoMode::OnEnable() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    // The flag is taken from the battle, so the panel opens with what time is really doing.
    // Without a battle it counts as running.
    _timeMode = battle && battle->timeScaleMode() == BattleManager::eTimeScaleMode::Paused;
    _photoVolume->SetEnabled(true);
    // Fingers have no sticks or keys: they drag the camera, and the pause corner brings the menu back.
    _hints->SetText(UITouchToStick::isActive()
                        ? Localization::Get("PHOTO_HINTS_TOUCH")
                        : ButtonStrings::GetButtonGlyphsRemaped(Localization::Get("PHOTO_HINTS")));
    // The notice is only made with the first picture, so there may be none yet. One left over from
    // an earlier visit must not show when the panel comes back.
    if (_saved) {
        _saved->SetActive(false);
    }
    _savedShownFor = 0;
    RefreshValues();
}

void UIPhotoMode::Reset() {
    // Only the flag is set here; the battle's time scale is not touched. Temperature and depth of
    // field also stay in the profile, and just the volume's switch decides whether they show.
    _timeMode = true;
    _photoVolume->SetEnabled(Configure::hideHud());
    // Going through the toggle shows the scenery again and clears the flag together. Calling it
    // without this check would hide scenery that was showing.
    if (_hideEnvironments) {
        ToggleEnvironment();
    }
}

// A replay is watched through the same camera, but only a spectator of a room has the players' views and word.
void UIPhotoMode::WatchingMode() {
    if (_watchingHud && NetworkManager::isOnline()) {
        _watchingHud->object().SetActive(true);
    }
    if (_photoCamera) {
        _photoCamera->WatchingMode();
    }
}

void UIPhotoMode::PhotmodeUpdate() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    if (!battle || !ControlManager::isExists()) {
        return;
    }
    // The decide button is the right or the lower face button, depending on the first player's
    // button setting, so the slow motion follows the same choice.
    const eBUTTONS decide = ControlManager::o_buttonBehavior(0) ? eBUTTONS::FaceRight : eBUTTONS::FaceDown;
    using Mode = BattleManager::eTimeScaleMode;
    const bool crawls = ControlManager::Instance()->GetButtonBool(0, decide) && !NetworkManager::isOnline();
    // Holding decide wins over the flag. With time stopped, a press offline goes from Paused to
    // Slow, and letting go returns to Paused, as the flag itself never changed. The mode is set
    // only when it differs from the battle's.
    if (const Mode mode = crawls ? Mode::Slow : (_timeMode ? Mode::Paused : Mode::Battle);
        battle->timeScaleMode() != mode) {
        battle->SetTimeScaleMode(mode);
    }
    FocusOnMainPlayer();
}

void UIPhotoMode::FocusOnMainPlayer() {
    const Ref<BattleManager> battle = BattleManager::InstanceIfExist();
    const Ref<CreatureBody> player = battle ? battle->mainPlayer() : nullptr;
    Ref<Camera> camera = PhotoWatch() ? _photoCamera->realCamera() : nullptr;
    // Reached when the photo camera is off or has no real camera. The first player's view of the
    // fight then gives the distance.
    if (!camera && CameraManager::isExists()) {
        if (const Ref<IBattleCamera> view = CameraManager::Instance()->GetCamera(0)) {
            camera = view->realCamera();
        }
    }
    if (player && camera) {
        // The focus is the straight distance to the body's centre: an offset of 3, 4 and 0 gives
        // 5. With no player or no camera the last distance stays.
        _photoVolume->profile().focusDistance = (player->centerPos() - camera->transform().position()).magnitude();
    }
}

void UIPhotoMode::OnFrame() {
    // The time left is above zero only after ShowSaved has made the notice, so it can be used here
    // without a check. Unscaled time lets it run out even while the battle stands still.
    if (_savedShownFor > 0) {
        _savedShownFor = std::max(0.0f, _savedShownFor - Time::unscaledDelta());
        _saved->SetActive(_savedShownFor > 0);
    }
    // Left and right change the value only while the cursor is on the temperature row. Each frame
    // with the button down moves it by 1, against 10 for a click on the entry.
    if (_padSelection->currentIndex() != ToInt(eMenu::PHOTO_TMPATURE) || !ControlManager::isExists()) {
        return;
    }
    const ControlManager& controls = *ControlManager::Instance();
    if (controls.GetButtonBool(0, eBUTTONS::DirecRight)) {
        SetTemperature(temperature() + 1);
    } else if (controls.GetButtonBool(0, eBUTTONS::DirecLeft)) {
        SetTemperature(temperature() - 1);
    }
}

void UIPhotoMode::ToggleTime() {
    _timeMode = !_timeMode;
    if (const Ref<BattleManager> battle = BattleManager::InstanceIfExist()) {
        using Mode = BattleManager::eTimeScaleMode;
        battle->SetTimeScaleMode(_timeMode ? Mode::Paused : Mode::Battle);
    }
    RefreshValues();
}

void UIPhotoMode::ChangeTempature() { SetTemperature(temperature() + kTemperatureClick); }

void UIPhotoMode::SetTemperature(float temperature) {
    // The clamp serves both the click and the held buttons: a click at 95 asks for 105 and stops
    // at 100. It does not wrap round to the cold end.
    _photoVolume->profile().temperature = Clamp(temperature, -kTemperatureLimit, kTemperatureLimit);
    RefreshValues();
}

void UIPhotoMode::ChangeDof() {
    // The switch goes by what the picture shows, not by the stored setting. If the setting is on
    // but the blur is at 0 because the HUD is visible, a press turns the blur on.
    const bool on = _photoVolume->profile().depthOfField.value_or(0) == 0;
    _photoVolume->profile().depthOfField = on ? kDepthOfField : 0;
    Configure::SetPhotomodeDof(on);
    RefreshValues();
}

// Hiding them is what the flag says: the scenery shows again when it is cleared.
void UIPhotoMode::ToggleEnvironment() {
    // The exchange returns the old flag, so the search by tag runs on the first toggle only. The
    // kept list lets later toggles reach the very objects that were hidden.
    if (!std::exchange(_environmentsFound, true)) {
        _environments = Scenes::FindAllByTag(kEnvironmentTag);
    }
    _hideEnvironments = !_hideEnvironments;
    for (const Ref<SceneObject>& environment : _environments) {
        if (environment) {
            environment->SetActive(!_hideEnvironments);
        }
    }
    RefreshValues();
}

void UIPhotoMode::Hide() {
    if (UIPause::isExists()) {
        UIPause::Instance()->SetPhotoUI(false);
    }
}

void UIPhotoMode::TakePicture() {
    // A press while a picture is under way finds the flag already set and does nothing. Shoot
    // clears it as its last step.
    if (!std::exchange(_shooting, true)) {
        StartRoutine(Shoot());
    }
}

// The panel stands aside for the frame that is taken.
Routine UIPhotoMode::Shoot() {
    const Ref<SceneObject> panel = _padSelection->object().parent();
    panel->SetActive(false);
    if (_saved) {
        _saved->SetActive(false);
    }
    // The panel was switched off just now, so frames have to pass before the capture; otherwise it
    // could still be in the picture.
    co_await NextFrame{};
    co_await NextFrame{};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file;
    // The name holds the time to the second, so two pictures within one second would clash. The
    // first try has no suffix, then come -1, -2 and so on until a name is free, and no earlier
    // picture is overwritten.
    for (int index = 0; file.empty() || std::filesystem::exists(file); ++index) {
        file = PictureFolder() / Format("zentrox-{0}{1}.png", stamp.data(), index == 0 ? "" : Format("-{0}", index));
    }
    std::error_code error;
    std::filesystem::create_directories(PictureFolder(), error);
    // A folder that already exists is no error. If it cannot be created, the capture is not even
    // taken, and the notice tells of the failure.
    const bool saved = !error && Graphics::Capture().Save(file);
    if (saved) {
        Log::Info("Saved the picture {0}", file.filename().string());
    } else {
        Log::Warning("The picture could not be saved in {0}", PictureFolder().filename().string());
    }
    // This is reached whether or not the file was saved, so a failure cannot leave the panel
    // hidden.
    panel->SetActive(true);
    ShowSaved(file, saved);
    _shooting = false;
}

void UIPhotoMode::ShowSaved(const std::filesystem::path& file, bool saved) {
    if (!_saved) {
        _saved = Instantiate(LoadTemplate(_savedNotice), transform());
        _savedTitle = _saved->transform().Find("Notice/Title")->object().GetComponent<Text>();
        _savedPlace = _saved->transform().Find("Notice/Place")->object().GetComponent<Text>();
    }
    std::error_code error;
    // The full path tells the player where to look. After a failure it names the folder instead of
    // the file, and if the path cannot be resolved the unresolved one is shown.
    const std::filesystem::path place = std::filesystem::absolute(saved ? file : PictureFolder(), error);
    _savedTitle->SetText(Localization::Get(saved ? "PHOTO_SAVED" : "PHOTO_NOT_SAVED"));
    _savedPlace->SetText((error ? (saved ? file : PictureFolder()) : place).string());
    // Coming back on restarts the flash.
    _saved->SetActive(false);
    _saved->SetActive(true);
    _savedShownFor = kSavedNoticeSeconds;
}

void UIPhotoMode::RefreshValues() {
    const auto set = [this](eMenu row, const std::string& text) {
        // Rows beyond the list or with an empty entry are skipped, so a row without a value needs
        // no text.
        if (ToInt(row) < std::ssize(_values) && _values[ToInt(row)]) {
            _values[ToInt(row)]->SetText(text);
        }
    };
    set(eMenu::PHOTO_PAUSE, OnOff(_timeMode));
    set(eMenu::PHOTO_TMPATURE, std::to_string(static_cast<int>(std::ceil(temperature()))));
    set(eMenu::PHOTO_DOF, OnOff(_photoVolume->profile().depthOfField.value_or(0) > 0));
    set(eMenu::PHOTO_ENVIRONMENT, OnOff(!_hideEnvironments));
}

}  // namespace zentrox
