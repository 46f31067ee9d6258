#pragma once

#include <array>

#include "input/ai/input_ai.h"
#include "input/buttons.h"

namespace zentrox {

class BodyController;

/// Ways to walk, on the same bits as the d-pad's buttons.
FLAGS_ENUM(eDIRECTION, int, NONE = 0, UP_MASK = 1 << 20, RIGHT_MASK = 1 << 21, DOWN_MASK = 1 << 22,
           LEFT_MASK = 1 << 23);

/// The input of a creature that a local player steers with a pad, or with keyboard and mouse. The creature's AI still
/// chooses the target and turns the body towards it.
///
/// On a pad each stick steers an arm, so walking is left to the d-pad and carries on by itself: a tap starts it, the
/// same way again dashes, and another way stops it. With a keyboard the left stick walks and the mouse has both arms.
class InputPlayer : public InputAi {
public:
    /// After the AI has chosen its target, and before the parts that ask for answers.
    static constexpr int kPriority = -24;

    /// What a lesson may forbid.
    MEMBER_FLAGS_ENUM(eInputFlags, int, ProhibitPunch = 1, ProhibitGuardL = 2, ProhibitGuardR = 4);

    int playerId() const { return _playerId; }
    void SetPlayerId(int playerId) { _playerId = playerId; }

    void SetFlag(eInputFlags flag) { _flags |= flag; }
    void ClearFlag(eInputFlags flag) { _flags &= ~flag; }
    void ClearFlag() { _flags = {}; }
    bool HasInputFlag(eInputFlags flag) const { return (_flags & flag) == flag; }
    /// Shifts the place where an arm rests.
    void SetCenterOfset(int index, float x, float y, float z) { _arms.at(index).centerOfset = {x, y, z}; }
    void RequestPunching(int right) { _arms.at(right).accelerationPunching = true; }

    /// The next search for a target looks from the body instead of from the camera.
    bool changeLockOn() const { return _changeLockOn; }
    void SetChangeLockOn(bool change) { _changeLockOn = change; }
    /// Seconds until lock-on may return after a camera reset.
    float camResetting() const { return _camResetting; }
    void SetCamResetting(float seconds) { _camResetting = seconds; }
    /// The turn that comes of pushing both arms past their reach to one side.
    float armRot() const { return _armRot; }
    void SetArmRot(float turn) { _armRot = turn; }
    eDIRECTION autoDirection() const { return _autoDirection; }
    void SetAutoDirection(eDIRECTION direction) { _autoDirection = direction; }
    eDIRECTION prevDashDirectionInput() const { return _prevDashDirectionInput; }
    void SetPrevDashDirectionInput(eDIRECTION direction) { _prevDashDirectionInput = direction; }
    /// The d-pad button of the automatic walk, or `Num`.
    eBUTTONS hudDirectionButton() const;
    /// The d-pad button nearest to the stick's move, or `Num`.
    eBUTTONS joyConDirection() const { return _joyConDirection; }
    bool hasStruggled() const { return struggleMagnitude != 0; }

    /// The way to walk as the camera sees it: x right, z forward.
    virtual Vector3 moveLocalInput();
    /// The player's own turn of the camera, from -1 to 1.
    virtual float manualInputRotY();

    float inputCamRotY() override;
    Vector3 lookDirection() override;

    Vector3 forceRatio() override;
    Vector3 desiredLocalDirection() override;
    Vector3 torqueRatio() override;
    bool powerTorque() override { return _armRot != 0 || InputAi::powerTorque(); }
    float legRotY() override;
    bool isDash() override;
    bool isJumping() override;
    void GetDashDirection(Vector3& direction) override;
    void ClearDashDirection() override { _prevDashDirectionInput = eDIRECTION::NONE; }
    bool wallChange() override { return IsHeld(eBUTTONS::FaceUp); }
    bool wallQuit() override { return IsHeld(eBUTTONS::FaceDown); }

    Vector3 struggleCenterOfMass() override;
    void GetStruggleTorque(Vector3& torque) override;
    bool doResurrect() override { return IsHeld(eBUTTONS::FaceDown); }

    float armRotY() override { return _armRot; }
    Vector3 ArmVelocityRatio(int right, Vector3& currentPosRatio, eGadgetType gadget, Vector3& centerOffset,
                             bool center) override;
    bool IsPunching(int right) override;
    bool IsShoulderTrigger(int right) override;
    bool IsCrawClose(int right) override;
    bool IsPickingUp(int right, eGadgetType gadType, Ref<AttackSensorScissor> scissor) override;
    bool Purge(int right) override;
    bool PurgeOnPunch(int right) override { return MayPurge() && Purge(right); }

    bool hyperMode() override { return IsPressed(eBUTTONS::Back); }
    bool stayHyper() override { return IsHeld(eBUTTONS::Back); }

    void OnCollideArm(int right, const Collision* collision, eVibEvent vibEvent) override;
    void OnDamage(const Vector3& damage, eVibEvent vibEvent) override;

protected:
    void OnStart() override;
    void OnStep() override;

    /// The move that the walking stick asks for, if it asks for one.
    virtual bool GetJoyconMoveDirection(Vector3& direction);
    /// The automatic walk as a move; forwards and backwards lean along the line to the target.
    Vector3 autoLocalDirection() const;

    Vector3 _dashDirection;  ///< that of the stick's last move

private:
    /// Lock-on holds while the target is within this many radians of straight ahead.
    static constexpr float kLockOnAngle = 0.62831855f;

    struct Arm {
        Vector3 armInputCache;  ///< the last answer of `ArmVelocityRatio`
        Vector3 centerOfset;
        bool accelerationPunching = false;      ///< a punch has been asked for by other means than the trigger
        bool accelerationPunchingDone = false;  ///< and has been given in this step
        TimeCache<bool> isCrawCloseCahce;
        TimeCache<bool> isSholuderTrriger;
    };

    /// These three read as at rest while there is no controller manager.
    bool IsHeld(eBUTTONS button) const;
    bool IsPressed(eBUTTONS button) const;
    Vector2 Stick(int stick) const;

    void UpdateAutoWalk();
    void RedirectAutoWalk(eDIRECTION held);
    Vector3 DirectionPadMove();
    Vector3 GetForwardDirection(Vector3 direction, float ratio) const;
    Vector3 GetBackwardDirection(Vector3 direction, float ratio) const;

    void UpdateCameraReset();
    void UpdateLockOn();
    void DropLockOnIfTurningAway(float turn);
    float CalcArmRotX() const;
    float CalcArmRot();
    Vector3 CalcTorque();
    float TurnTowardCamera(float turn) const;

    Vector3 AimOffset(int right);
    Vector3 HomePunch(int right, Vector3 input);
    static bool MayPurge();
    float StruggleLimit() const;
    Vector3 CalcStruggleArm(Vector3 input);
    void OnDown();

    int _playerId = 0;
    eInputFlags _flags{};
    Ref<BodyController> _bodyController;
    Ref<IBattleCamera> _camera;

    eDIRECTION prevDirectionInput{};       ///< the d-pad at the last step
    eDIRECTION _prevDashDirectionInput{};  ///< the d-pad at the last dash
    eDIRECTION _autoDirection{};
    float _stickInputTime = 0;  ///< seconds for which the d-pad has been held
    eBUTTONS _joyConDirection = eBUTTONS::Num;
    Vector3 _joyconDir;  ///< the stick's move; zero for none
    bool _dash = false;
    TimeCache<Vector3> _forceRatioCache;

    bool _changeLockOn = false;
    float _camResetting = 0;
    float _armRot = 0;
    float _armRotRatio = 0;     ///< the last arm turn, fading; it holds the automatic turn back
    bool _baseAutoRot = false;  ///< the last torque was the AI's turn towards the target
    TimeCache<Vector3> torqueCache;

    std::array<Arm, 2> _arms;
    float struggleMagnitude = 0;  ///< the left arm's strongest push since the creature went down
    Vector3 strugglePrevL;
};

}  // namespace zentrox
