#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "gadgets/blades/gadget_tonfa.h"
#include "tests/gadgets/gadget_fixture.h"

namespace zentrox {
namespace {

class Blades : public GadgetTest {
protected:
    void SetUp() override {
        GadgetTest::SetUp();
        holder = EnterSettled(eCreatureType::Zwi);
    }

    Ref<Gadget> Arm(eGadgetType type) {
        const Ref<Gadget> gadget = Give(holder, type);
        Play(1);
        return gadget;
    }

    Fighter holder;
};

TEST_F(Blades, APunchWhirlsTheTonfaOverItsPinWhichHoldsFast) {
    const Ref<Gadget> tonfa = Arm(eGadgetType::Tonfa);
    const Ref<Transform> shaft = tonfa->transform().Find("Shaft");
    const Ref<Joint> pin = shaft->object().GetComponent<Joint>();

    const auto turnAbout = [&] { return tonfa->transform().VectorToLocal(shaft->up()); };
    EXPECT_LT(Angle(turnAbout(), Vector3::up), 5) << "it stands along the claw until a punch";

    float swept = 0;
    float widest = 0;
    holder.arms->SetArmStamina(0, 1);
    holder.input->arms[0].punches = true;
    for (int step = 0; step < 50; ++step) {
        const Vector3 before = turnAbout();
        RunSteps(1);
        swept += Angle(before, turnAbout());
        widest = std::max(widest, Distance(tonfa->transform().PointToWorld(pin->settings().connectedAnchor),
                                           shaft->PointToWorld(pin->settings().anchor)));
    }
    EXPECT_GT(swept, 360);
    EXPECT_LT(widest, 0.06f);
}

}  // namespace
}  // namespace zentrox
