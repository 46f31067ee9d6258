#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/actions.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class PhotoCamera;
class PostVolume;
class Text;
class UIWatchingHud;
class uGuiPadSelection;

/// The panel of the photo mode, which the pause menu shows and hides. It stops and runs time, warms or cools the
/// picture, blurs what is out of focus, hides the stage's scenery, and takes a picture into the data folder. Its look
/// lies on a volume of its own, so the stage's is never changed.
class UIPhotoMode : public SingletonBehaviour<UIPhotoMode> {
public:
    MEMBER_ENUM(eMenu, int, PHOTO_PAUSE, PHOTO_TMPATURE, PHOTO_DOF, PHOTO_ENVIRONMENT, PHOTO_SHOT, PHOTO_HIDE);
    static constexpr float kTemperatureLimit = 100;
    static constexpr float kTemperatureClick = 10;

    /// Where pictures go.
    static std::filesystem::path PictureFolder();
    /// The photo look applies, with depth of field when the settings ask for it.
    static bool enabledDof();

    /// Applies the brightness, and gets the photo look ready.
    void SetupPostProcess();
    /// Depth of field follows the settings.
    void RefleshPhotoMode();
    /// Puts the picture back as the battle has it.
    void Reset();
    /// Each frame of the photo mode: time is stopped, or runs, or crawls while decide is held offline.
    void PhotmodeUpdate();
    /// Keeps the first player in focus through the camera that shows, the photo camera's or the fight's.
    void FocusOnMainPlayer();
    void WatchingMode();
    /// Applies the brightness setting to the stage.
    void UpdateGrading();

    void ToggleTime();
    void ChangeTempature();
    void ChangeDof();
    void ToggleEnvironment();
    /// Takes a picture of the next frame without the panel.
    void TakePicture();
    void Hide();

    bool timeMode() const { return _timeMode; }
    float temperature() const;
    bool environmentsHidden() const { return _hideEnvironments; }
    Ref<PhotoCamera> photoCamera() const { return _photoCamera; }
    /// The photo camera shows.
    static bool PhotoWatch();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Initialize() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    Routine Shoot();
    /// Flashes, and says where the picture went, or that it went nowhere.
    void ShowSaved(const std::filesystem::path& file, bool saved);
    void SetTemperature(float temperature);
    void RefreshValues();

    Ref<uGuiPadSelection> _padSelection;
    std::vector<Ref<Text>> _values;  ///< by row, for those that show a value
    Ref<Text> _hints;
    std::string _savedNotice;  ///< the template of the flash and the notice after a picture
    Ref<SceneObject> _saved;   ///< made from it on the first picture
    Ref<Text> _savedTitle;
    Ref<Text> _savedPlace;
    float _savedShownFor = 0;  ///< seconds of real time that the notice has left
    Ref<UIWatchingHud> _watchingHud;
    Ref<PhotoCamera> _photoCamera;
    Ref<PostVolume> _volume;  ///< the look at the lowest brightness
    Ref<PostVolume> _photoVolume;

    bool _timeMode = true;
    bool _hideEnvironments = false;
    std::vector<Ref<SceneObject>> _environments;
    bool _environmentsFound = false;
    bool _shooting = false;
};

}  // namespace zentrox
