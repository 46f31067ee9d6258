#pragma once

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component_base.h"
#include "engine/scene/component_class.h"
#include "engine/scene/reference_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

// The one header that a component needs. `Component` itself is declared in component_base.h.
