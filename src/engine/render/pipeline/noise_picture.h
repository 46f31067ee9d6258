#pragma once

#include "engine/render/picture.h"

namespace zentrox {

/// The tiling noise behind clouds, grain, smoke and scorch marks.
/// Red is a fractal height, green and blue its slope around mid grey, alpha a second, billowy height.
Picture MakeNoisePicture();

}  // namespace zentrox
