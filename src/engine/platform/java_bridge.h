#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// Calls into the Java classes that the phone edition carries beside the game. Elsewhere every call throws.
namespace zentrox::JavaBridge {

/// Stands for the app's current activity among the arguments.
struct Activity {};
using Argument = std::variant<Activity, std::string, int32_t>;

/// Whether there is a Java side at all.
bool isAvailable();

/// A static method of a class given with dots. These throw `std::runtime_error` off the phone, for a missing class or
/// method, and when the method throws.
void CallStatic(std::string_view className, std::string_view method, const std::vector<Argument>& arguments = {});
std::string CallStaticString(std::string_view className, std::string_view method,
                             const std::vector<Argument>& arguments = {});
bool CallStaticBool(std::string_view className, std::string_view method, const std::vector<Argument>& arguments = {});
/// A method of the object that the class's static "GetInstance" returns.
void CallOnInstance(std::string_view className, std::string_view method, const std::vector<Argument>& arguments = {});
/// A method of the current activity without arguments.
bool CallActivityBool(std::string_view method);

}  // namespace zentrox::JavaBridge
