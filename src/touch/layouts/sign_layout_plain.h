#pragma once

#include "touch/layouts/sign_layout.h"

namespace zentrox {

/// The plainer sign layout. Its signs are standing orders that only the arm's own half changes: a tap punches without
/// putting out a lit sign (but a reach that was lit when the finger landed), and a lit `Throw` makes every punch of
/// that arm throw. It has no gadget trigger and no enemy markers: an enemy is chosen by touching the creature itself,
/// and a gadget is fetched with the fighting sense's own search.
class UITouchToStickScreenEasy2 : public UITouchToStickScreenEasy1 {
public:
    bool isJump() const override { return false; }
    bool GetPunching(int right) override;
    bool GetThrowing(int right) override;
    bool GetTrigger(int /*right*/, bool& /*ret*/) override { return false; }
    bool GetGuard(int right) const override;
    bool CrawCloseAuto(int right) const override;
    bool GetArmStreaching(int right) const override;

    /// The plain guard button's place, since this layout has no guard sign.
    Vector3 GetGuardButtonPos(int right) const override {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        return UITouchToStickScreenVoskBase::GetGuardButtonPos(right);
    }
    Vector3 GetPurgeButtonPos(int /*right*/) const override { return {}; }
    Vector3 GetStreachButtonPos(int /*right*/) const override { return {}; }
    Vector3 GetGadgetButtonPos(int /*right*/) const override { return {}; }
    Vector3 GetTargetButtonPos(int /*index*/) const override { return {}; }
    void SetBlight(std::span<const eBUTTONS> /*buttons*/) override {}

protected:
    void OnStep() override;

    void FollowHud() override;
    bool ConsumeTouch(Vector2 position) override;
    void BeginStruggleTouch(int fingerId, Vector2 position) override;
    void BeginWalkTouch(int fingerId, Vector2 position) override;
    void BeginArmTouch(int fingerId, Vector2 position) override;
    void EndArmTouch(int right, float duration) override;
    void EndSkillTouch() override;
    void PressSign(eSwipeSign sign, int right) override;
    /// Never changes the lit sign.
    void Punch(int right, bool effect, bool cancelsign) override;
    Ref<Gadget> GetPickupTarget(int right) const override;
    void PointAt(int right, const Gadget& gadget) const override;
    void UpdateGadgetButton(int right) override;
    void ChooseEnemyAt(Vector2 position);

private:
    void ShowGadgetSigns(int right);
    Vector3 HudOffset() const;

    std::array<eSwipeSign, kArmCount> prevSign{eSwipeSign::None, eSwipeSign::None};  ///< lit as the finger landed
};

}  // namespace zentrox
