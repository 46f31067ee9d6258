#pragma once

#include <deque>

#include "engine/core/fields.h"

namespace zentrox {

/// A list field whose elements stay where they are as it grows.
template <class T>
struct FieldCodec<std::deque<T>> : ListCodec<std::deque<T>> {};

}  // namespace zentrox
