#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/physics/sim/shape_pair.h"
#include "engine/physics/sim/shape_tree.h"
#include "engine/physics/sim/solver.h"

namespace zentrox {

/// Steps bodies, shapes and joints that others own. It knows nothing of the scene and calls nothing back.
class Simulation {
public:
    Simulation();

    void Add(SimBody& body);
    /// The body's shapes and joints must have been removed.
    void Remove(SimBody& body);
    void Add(SimShape& shape);
    void Remove(SimShape& shape);
    void Add(SimJoint& joint);
    void Remove(SimJoint& joint);

    /// To be called when a shape or its body was moved or resized between steps.
    void Moved(SimShape& shape);
    /// Puts a shape, in the world or not, on another layer.
    void SetLayer(SimShape& shape, int layer);

    void Step(float step);

    /// Hands over the touches that began, lasted or ended since the last call.
    void TakeTouches(std::vector<PairTouch>& touches);

    const ShapeTree& tree() const { return _tree; }
    const std::vector<SimShape*>& shapes() const { return _shapes; }
    /// The widest opening of a pinned joint after the last step, as a share of the length of its link.
    float worstJointGap() const { return _worstJointGap; }

    const btVector3& gravity() const { return _gravity; }
    void SetGravity(const btVector3& gravity);

    /// For each layer, the mask of those that it meets.
    std::array<uint32_t, 32> layerMasks;

private:
    void PrepareJoints();
    bool CanMeet(const SimShape& one, const SimShape& other) const;
    void UpdatePairs(float step);
    void Substep(float substep, float step);
    /// Keeps blasts from pressing the bodies that they swell into through the scenery that holds them.
    void EaseSwellingPushes();
    void GatherJoints();
    /// Finds the frozen bodies that joints hold and another body carries, and welds each to its carrier, when that one
    /// is solved, for the step.
    void WeldCarriedBodies();
    /// Brings each welded body to where its carrier has it, moving as that body does.
    void FollowCarriers();
    /// Moves the bodies of projected joints that came apart back to within their distance.
    void ProjectJoints(float step);
    void MeasureJointGaps();
    void PutIslandsToSleep();

    std::vector<SimBody*> _bodies;
    std::vector<SimShape*> _shapes;
    std::vector<SimJoint*> _joints;
    std::vector<ShapePair> _pairs;  ///< sorted by key
    std::vector<PairTouch> _touches;
    btVector3 _gravity{0, -9.81f, 0};
    ShapeTree _tree;
    Solver _solver;
    btRigidBody _scenery{0, nullptr, nullptr};
    float _worstJointGap = 0;

    // Kept between steps only for their memory.
    Solver::Work _work;
    std::vector<ShapeTree::Neighbours> _neighbours;
    std::vector<ShapePair> _nextPairs;
    std::vector<ShapePair*> _pressing;
    std::vector<Separation> _separations;
    std::vector<Hold> _holds;
    std::vector<std::pair<int, SimJoint*>> _projected;   ///< by depth below the first projected joint of its chain
    std::vector<std::pair<SimBody*, btVector3>> _moves;  ///< bodies of a loop being closed, by how far they go
    std::vector<SimBody*> _carried;                      ///< frozen bodies that joints hold, through this step
};

}  // namespace zentrox
