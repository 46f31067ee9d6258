#pragma once

#include <span>

#include "engine/render/picture.h"

namespace zentrox {

/// Lays pictures of one size out in rows of `columns`, from the top left, with `paper` in the cells left over.
Picture MakeContactSheet(std::span<const Picture> pictures, int columns, Pixel paper);

}  // namespace zentrox
