#pragma once

#include "framework/physics/raycast_manager.h"
#include "gadgets/gadget.h"
#include "gadgets/modules/tap_modules.h"

namespace zentrox {

class Collider;
class Joint;

/// A pile driver whose ram is a body of its own on a joint along its axis. A press frees the joint and rams the pile
/// out with a burst of force; the first body that it hurts blows up a moment later; the next press locks it again and
/// reloads it.
class GadgetPilebunker : public Gadget {
public:
    bool isFired() const { return _pileState == 1; }
    void TriggerAction() override;
    eGadgetTriggerType GetTriggerType(int right) const override {
        return right == Right() ? eGadgetTriggerType::Tap : eGadgetTriggerType::None;
    }
    bool GetAiTrigger(bool& trigger, Ref<VoskAi> ai) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;
    Ref<CreatureBody> HandleCollision(const Collision& collision, bool stay) override;

private:
    Routine Ram();
    /// Draws the ram home, then locks and reloads it.
    Routine Reload();
    /// How far the ram stands out of its sleeve.
    float Stroke() const;
    Routine Explode(Vector3 point, Vector3 normal);

    int _pileState = 0;  ///< 1 while fired, 0 while loaded
    Ref<Joint> _joint;   ///< on the pile's own body
    float _pileForce = 0;
    Ref<Collider> _cylinder;
    RoutineHandle _explExec;
    float attackSec = 0.2f;
    float mass = 2;  ///< of the loaded pile
    float _firedTime = 0;
    TapAiModule tapAiModule;
    RaycastHandle raycastId;
};

}  // namespace zentrox
