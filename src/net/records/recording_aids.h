#pragma once

#include <array>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "net/records/compact_vectors.h"

namespace zentrox {

class CreatureBody;
class InputPlayerDummy;

// Aids for measuring and recording a creature by hand, in a scene made for that. The game itself uses none of them.

/// Collects the directions in which the arms are steered.
class AiRecorder {
public:
    /// Index 0 is the left arm.
    void AddRecord(Vector3 direction, int index) { _records.at(index).emplace_back().Set(direction); }
    const std::vector<Vector3Direction>& records(int index) const { return _records.at(index); }

private:
    std::array<std::vector<Vector3Direction>, 2> _records;
};

inline constexpr std::size_t kLinksPerStoredChain = 5;
inline constexpr std::size_t kStoredLegsPerSide = 5;

/// A stored pose of one joint chain.
struct SyncerPoseData : DataAsset {
    void ListFields(FieldList& fields) override;

    std::array<Quaternion, kLinksPerStoredChain> localRotationL;
    std::array<Quaternion, kLinksPerStoredChain> perfactRotation;
    std::array<Vector3, kLinksPerStoredChain> positions;
    Vector3 targetPos;
};

/// A stored pose of all legs.
struct LegPoseData : DataAsset {
    void ListFields(FieldList& fields) override;

    std::array<std::vector<Quaternion>, kStoredLegsPerSide> localRotationL;  ///< by leg, then by link
    std::array<std::vector<Quaternion>, kStoredLegsPerSide> localRotationR;
    std::array<Vector3, kStoredLegsPerSide> leftTargets;
    std::array<Vector3, kStoredLegsPerSide> rightTargets;
};

/// Holds the set-up of a jump measurement.
class JumpRecorder : public Component {
protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<InputPlayerDummy> _dummy;
    Ref<CreatureBody> _cb;
    float _altMin = 0;
    float _altMax = 0;
    bool done = false;
};

/// Walks its creature straight ahead, so that its speed can be watched.
class VelocityRecorder : public Component {
public:
    /// The scaled time at which the walk was last switched on.
    float switchedTime() const { return _switchedTime; }

protected:
    void OnEnable() override { _switchedTime = Time::now(); }
    void OnStart() override;

private:
    float _switchedTime = 0;
};

/// Notes which movement a measuring scene is about.
class VelocityRecorderTester : public Component {
public:
    MEMBER_ENUM(TestType, int, Velocity, Angulaer, Jump);

protected:
    void ListFields(FieldList& fields) override;

private:
    TestType _testType = TestType::Velocity;
};

}  // namespace zentrox
