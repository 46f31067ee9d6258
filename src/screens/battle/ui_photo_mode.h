#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class PostVolume;

/// The screen of the photo mode.
// TODO(photo): the screen, and the look that it gives the picture.
class UIPhotoMode : public SingletonBehaviour<UIPhotoMode> {
public:
    void RefleshPhotoMode() {}
    void SetupPostProcess() {}
    /// Puts the picture back as the battle has it.
    void Reset() {}
    /// Lets the player run and stop time.
    void PhotmodeUpdate() {}
    void WatchingMode() {}
    void ChangeDof() {}
    /// Applies the brightness setting to the stage.
    void UpdateGrading();

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override { UpdateGrading(); }

private:
    Ref<PostVolume> _volume;  ///< the look at the lowest brightness
};

}  // namespace zentrox
