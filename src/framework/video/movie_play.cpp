/*
 * Disables its image as soon as it is created, so `_image` must be set by then.
 */
#include "framework/video/movie_play.h"

#include "engine/ui/image.h"

namespace zentrox {

REGISTER_COMPONENT(MoviePlay);

void MoviePlay::ListFields(FieldList& fields) { fields.Add("_image", _image); }

void MoviePlay::OnCreate() { _image->SetEnabled(false); }

}  // namespace zentrox
