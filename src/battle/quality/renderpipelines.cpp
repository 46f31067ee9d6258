/*
 * Applies a quality level or names it, accepting an index beyond either end.
 */
#include "battle/quality/renderpipelines.h"

#include "framework/localization/localization.h"

namespace zentrox {
namespace {

int Wrap(int index, size_t count) {
    const int size = static_cast<int>(count);
    // The second remainder handles negatives: of 3 levels, -1 gives 2 and 4 gives 1. `count` must
    // not be zero.
    return (index % size + size) % size;
}

}  // namespace

void Renderpipelines::Apply(int index) const { RenderQuality::Use(*_pipelines.at(Wrap(index, _pipelines.size()))); }

std::string Renderpipelines::GetQualityString(int& index) {
    index = Wrap(index, qualityKeys.size());
    return Localization::Get(qualityKeys[index]);
}

}  // namespace zentrox
