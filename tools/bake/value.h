#pragma once

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zentrox::bake {

/// Expanded source data. Maps keep the order in which they were written.
using Value = nlohmann::ordered_json;

/// A fault in a source. Whoever catches it on the way up adds the file, line or key that it knows.
class BakeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zentrox::bake
