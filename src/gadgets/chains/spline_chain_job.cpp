#include "gadgets/chains/spline_chain_job.h"

#include <algorithm>

#include "engine/animation/spline.h"

namespace zentrox {
namespace {

constexpr int kSamplesPerSegment = 8;

}  // namespace

void SplineChainJob::Execute() {
    const int count = static_cast<int>(_chain.size());
    const Vector3 first = _spline.front();
    const Vector3 last = _spline.back();
    if (!outLength) {
        MeasureCurve();
    }

    for (int link = 0; link < count; ++link) {
        const float linksOut = static_cast<float>(link - chainStartIndex) + 0.5f;
        const float share = linksOut < 0 ? 0 : linksOut / static_cast<float>(count - chainStartIndex);
        _chain[link].localPos = outLength ? Lerp(first, last, share) : PointAlong(share);
    }

    for (int link = 0; link < count; ++link) {
        LocalTransformCache& pose = _chain[link];
        const Vector3 next = link + 1 < count ? _chain[link + 1].localPos : last;
        const Vector3 direction = outLength ? last - first : next - pose.localPos;
        pose.localRot = (Quaternion::FromTo(pose.localRot * _aimVector, direction) * pose.localRot).normalized();
    }
}

// The bodies of a chain that is paid out or wound in wait together at its start, and hang at uneven spacings: shared
// out by the curve's parameter, the links would crowd there and stand apart elsewhere, leaving the chain broken. A
// curve through one point twice also loops back from it, so each place is taken once.
void SplineChainJob::MeasureCurve() {
    constexpr float kSamePlace = 1e-4f;  // units
    _curve.clear();
    for (const Vector3& place : _spline) {
        if (_curve.empty() || Distance(_curve.back(), place) > kSamePlace) {
            _curve.push_back(place);
        }
    }

    const int samples = std::max(static_cast<int>(_curve.size()) - 1, 1) * kSamplesPerSegment;
    _lengths.resize(samples + 1);
    _lengths[0] = 0;
    Vector3 previous = _curve.front();
    for (int sample = 1; sample <= samples; ++sample) {
        const Vector3 point = CatmullRom(_curve, static_cast<float>(sample) / static_cast<float>(samples));
        _lengths[sample] = _lengths[sample - 1] + Distance(previous, point);
        previous = point;
    }
}

Vector3 SplineChainJob::PointAlong(float share) const {
    const float total = _lengths.back();
    if (total <= 0) {
        return _curve.front();
    }
    const float wanted = Clamp01(share) * total;
    const auto above = std::upper_bound(_lengths.begin(), _lengths.end(), wanted);
    if (above == _lengths.end()) {
        return _curve.back();
    }
    const int sample = static_cast<int>(above - _lengths.begin()) - 1;
    const float within = (wanted - _lengths[sample]) / (_lengths[sample + 1] - _lengths[sample]);
    const float samples = static_cast<float>(_lengths.size() - 1);
    return CatmullRom(_curve, (static_cast<float>(sample) + within) / samples);
}

}  // namespace zentrox
