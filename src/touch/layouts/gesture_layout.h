#pragma once

#include "touch/layouts/sign_layout_plain.h"

namespace zentrox {

/// The easy layout: each arm is worked by gestures of one finger on its half of the screen. A tap punches, a quick
/// flick up reaches out and punches, down guards, towards the middle fetches a gadget, and outwards throws the one in
/// hand while the finger began on the gadget's button. The signs only show which gesture stands. It walks, struggles
/// and chooses an enemy as the plainer sign layout does.
class UITouchToStickScreenEasy : public UITouchToStickScreenEasy2 {
public:
    bool GetThrowing(int right) override;
    /// Pulled while a finger that landed on the gadget button stays, when the gadget in hand has a trigger.
    bool GetTrigger(int right, bool& ret) override;
    // Guarding, the lit buttons and the HUD are the full sign layout's, which the plainer one replaces.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    bool GetGuard(int right) const override { return UITouchToStickScreenEasy1::GetGuard(right); }
    bool GetArmStreaching(int right) const override;
    void ClearState() override;
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    void SetBlight(std::span<const eBUTTONS> buttons) override { UITouchToStickScreenEasy1::SetBlight(buttons); }
    /// The gadget button, from which a finger fires or throws, and where the lessons point for that.
    Vector3 GetGadgetButtonPos(int right) const override {
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        return UITouchToStickScreenEasy1::GetGadgetButtonPos(right);
    }

protected:
    void OnCreate() override;
    void OnStep() override;

    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    void FollowHud() override { UITouchToStickScreenEasy1::FollowHud(); }
    void UpdateGadgetButton(int right) override;
    void BeginArmTouch(int fingerId, Vector2 position) override;
    void UpdateTouch(const ScreenTouch& touch) override;
    void EndTouch(const ScreenTouch& touch) override;
    /// Leaves a reach that stands as it is.
    void Punch(int right, bool effect, bool cancelsign) override;
    void StepHoming(int right) override;

private:
    /// True when the release was a flick, which has then done its work.
    bool CheckFlick(const ScreenTouch& touch);
    void EndGesture(const ScreenTouch& touch);
    void ShowGesture(eSwipeSign sign, int right) const;
    void SetStreaching(int right);
    void SetGuarding(int right);

    std::array<bool, kArmCount> _flickCheck{};        ///< the arm's finger may still flick up or down
    std::array<Vector2, kArmCount> prevStickValue{};  ///< the arm's stick as its finger landed
    std::array<std::optional<bool>, kArmCount> _labelShowsTrigger;
};

}  // namespace zentrox
