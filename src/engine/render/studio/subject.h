#pragma once

#include "engine/render/studio/shot.h"

namespace zentrox {

/// A shot's subject in the form of a template, with none but the components that draw.
Json DescribeSubject(const Shot& shot);

}  // namespace zentrox
