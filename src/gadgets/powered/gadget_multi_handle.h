#pragma once

#include "framework/caches/transform_caches.h"
#include "gadgets/gadget.h"

namespace zentrox {

/// A gadget with several places to hold it: the claw takes the one nearest to it, and the choice travels with the
/// equip messages, so that every copy is held alike. Without grips it is a plain gadget, messages included.
class GadgetMultiHandle : public Gadget {
public:
    bool multiHandleEnabled() const { return !_localHandles.empty(); }
    /// The grip whose hand point lies nearest to the hand, the first of equals; -1 without grips.
    int CalcHandIndex(const Transform& hand) const;
    /// Where a hand holds grip `index`, in the gadget's space.
    Vector3 GetHandleLocalPos(int index) const;
    int handleCount() const { return static_cast<int>(_localHandles.size()); }
    /// The grip of the present hold.
    int handleIndex() const { return _handleIndex; }

    Vector3 GetHudPosition(int right) const override;

protected:
    void ListFields(FieldList& fields) override;
    void CalcEquipPos(Ref<Transform> parent, eHandType handType) override;
    void CreateJoint() override;
    void NetworkAskEquip(int16_t networkId, Ref<Transform> hand, int right) override;
    void SendEquip(int16_t networkId, Ref<Transform> hand, int right) override;
    void RecvEquip(MessageReader& reader) override;

private:
    void SendGrip(SubId subId, int16_t networkId, const Transform& hand, int right, eNetworkChannels channel);

    std::vector<LocalTransformCache> _localHandles;       ///< the gadget's pose in the hand, for each grip
    std::vector<LocalTransformCache> _localHandlesRight;  ///< the same in the right hand, where it differs
    int nextEquipPos = -1;                                ///< a grip that a message has named, for the next hold
    int _handleIndex = -1;
};

}  // namespace zentrox
