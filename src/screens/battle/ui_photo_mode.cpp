#include "screens/battle/ui_photo_mode.h"

#include "engine/render/post_volume.h"
#include "framework/settings/configure.h"

namespace zentrox {

REGISTER_COMPONENT(UIPhotoMode);

void UIPhotoMode::ListFields(FieldList& fields) { fields.Add("_volume", _volume); }

void UIPhotoMode::UpdateGrading() { _volume->SetWeight(1 - Configure::Brightness()); }

}  // namespace zentrox
