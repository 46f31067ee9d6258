#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/core/ref.h"

namespace zentrox {

class CreatureBody;
class Gadget;

/// Writes to the log each thing that a creature begins to do, so that the log of a played fight tells what the player
/// did: "Deed:Walk", "Deed:Dash", "Deed:Punch:Left", "Deed:Guard:Right", "Deed:Grab:Left", "Deed:PickUp:Right",
/// "Deed:Throw:Left", "Deed:Hyper", "Deed:Skill:HYPER" (the skill's name) and "Deed:Target:NAME" (the creature it
/// fights). A deed is written again once it has stopped and begins anew.
class DeedLog {
public:
    /// Call once a frame.
    void Watch(const CreatureBody& body);

private:
    void Note(const std::string& deed, bool isDoing);

    std::map<std::string, bool> _isDoing;
    std::array<Ref<Gadget>, 2> _held;
    Ref<CreatureBody> _target;
    std::array<bool, 2> _isPickedUp{};  ///< the gadget in that claw was picked up
};

}  // namespace zentrox
