/*
 * Registers, while the program starts up, six kinds whose one output is the source's bytes,
 * unchanged and under the same suffix.
 */
#include "bake/files.h"
#include "bake/kind.h"

namespace zentrox::bake {
namespace {

std::vector<Output> Copy(const Job& job) { return {{job.kindSuffix, ReadBytes(job.sourceFile)}}; }

const bool registered = [] {
    for (const char* suffix : {".glsl", ".vert", ".frag", ".txt", ".csv", ".ogv"}) {
        RegisterKind({.suffix = suffix, .bake = Copy, .isSlow = false});
    }
    return true;
}();

}  // namespace
}  // namespace zentrox::bake
