#pragma once

#include "engine/render/picture.h"
#include "engine/render/studio/shot.h"

namespace zentrox {

/// Draws a piece of content by itself, at the best quality, for tools that run no game. Only the components that
/// draw are made. A subject without a sun gets the studio's lights. Throws a `DataError` for faulty content.
Picture TakePicture(const Shot& shot);

}  // namespace zentrox
