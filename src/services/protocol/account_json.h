#pragma once

#include <string>
#include <string_view>

#include "services/protocol/account_protocol.h"

namespace zentrox::services {

/// The most that one text field of a request may hold, but for player data records and script parameters.
inline constexpr size_t kMaxTextLength = 1024;
/// The most that one player data record may hold.
inline constexpr size_t kMaxRecordLength = 512 * 1024;
/// The most that one list or map of a request may hold.
inline constexpr size_t kMaxListLength = 1000;
/// The most that a whole request body may hold.
inline constexpr size_t kMaxBodyLength = 4 * 1024 * 1024;
/// How deep objects and lists of a request may nest: deeper than any record, and shallow enough to walk.
inline constexpr int kMaxRequestDepth = 16;
/// The most values that one request may hold, all of them counted: well above the largest that the game sends or
/// answers (1,000 items of a few fields), and small enough that reading it costs a few megabytes at most.
inline constexpr size_t kMaxRequestValues = 50'000;

/// The JSON text of a request or an answer.
template <class T>
std::string Encode(const T& value);

/// Reads a request or an answer, in time linear in its length: the caps on nesting, entries, values and texts hold
/// while it is read, so that a body over one costs no more than the bytes read up to it. Text of another shape (not an
/// object, a field of the wrong type, a number out of range, a text or list over its cap) gives false, with
/// `BadRequest` or `TooLarge` and the fields in `error`; `value` is then unspecified.
template <class T>
bool Decode(std::string_view text, T& value, ServiceError& error);

/// A refusal with its code's name and a report.
ServiceError MakeError(ErrorCode code, std::string message,
                       std::map<std::string, std::vector<std::string>> details = {});
std::string_view ErrorName(ErrorCode code);

/// {"error": {...}}; what an error answer's body holds.
std::string EncodeError(const ServiceError& error);
/// Reads an error answer; anything else gives an `Unavailable` error that quotes the start of the text.
ServiceError DecodeError(std::string_view text);

}  // namespace zentrox::services
