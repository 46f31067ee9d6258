#pragma once

#include <string>
#include <string_view>

#include "bake/value.h"

namespace zentrox::bake {

/// Whole results become integers, so that they can be counts and parts of names. Throws if it is not finite.
Value MakeNumber(double number);

/// Null, false, zero and anything empty are false.
bool IsTrue(const Value& value);

std::string ToText(const Value& value);

/// Arithmetic works on each element of a list, and `+` joins texts.
Value ApplyOperator(std::string_view symbol, const Value& left, const Value& right);

/// Calls one of the functions that docs/content.md lists.
Value CallFunction(const std::string& name, const Value& arguments);

}  // namespace zentrox::bake
