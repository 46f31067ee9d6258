#include "gadgets/chains/spline_chain_job.h"

#include "engine/animation/spline.h"

namespace zentrox {

void SplineChainJob::Execute() {
    const int count = static_cast<int>(_chain.size());
    const Vector3 first = _spline.front();
    const Vector3 last = _spline.back();

    for (int link = 0; link < count; ++link) {
        const float linksOut = static_cast<float>(link - chainStartIndex) + 0.5f;
        const float share = linksOut < 0 ? 0 : linksOut / static_cast<float>(count - chainStartIndex);
        _chain[link].localPos = outLength ? Lerp(first, last, share) : CatmullRom(_spline, share);
    }

    for (int link = 0; link < count; ++link) {
        LocalTransformCache& pose = _chain[link];
        const Vector3 next = link + 1 < count ? _chain[link + 1].localPos : last;
        const Vector3 direction = outLength ? last - first : next - pose.localPos;
        pose.localRot = (Quaternion::FromTo(pose.localRot * _aimVector, direction) * pose.localRot).normalized();
    }
}

}  // namespace zentrox
