#include "battle/tutorial/tutorial_basic.h"

#include <algorithm>
#include <cmath>

#include "creatures/arms/arm_controller.h"
#include "creatures/arms/attack_sensor_scissor.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "creatures/legs/leg_controller.h"
#include "creatures/spawning/creature_spawner_tutorial.h"
#include "creatures/tuning/parameter_holder.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "input/ai/input_ai_teacher.h"
#include "input/ai/vosk_ai.h"
#include "input/control_manager.h"
#include "input/pictures/pad_gui.h"
#include "input/pictures/pad_model.h"
#include "input/player/input_player.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "touch/layouts/sign_layout.h"
#include "touch/ui_touch_to_stick.h"
#include "touch/widgets/touch_directional.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialBasic);

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMoveStick = 2;
constexpr float kRangeToCount = 0.2f;  ///< of an arm's box, before its first practice counts
constexpr float kFirstArmSeconds = 3;
constexpr int kHitsToLand = 2;
constexpr float kTiredDamage = 80;
constexpr float kCountedDamage = 100;
constexpr float kFlipAfter = 10;
constexpr int kGuards = 4;
constexpr float kCatchSeconds = 5;
constexpr float kPullAcceleration = 50;
constexpr float kNearTeacher = 10;  ///< units on the ground, within which the player first walks back

constexpr std::array kEightDirections{eBUTTONS::LStickUp,   eBUTTONS::LStickRight, eBUTTONS::LStickDown,
                                      eBUTTONS::LStickLeft, eBUTTONS::RStickUp,    eBUTTONS::RStickRight,
                                      eBUTTONS::RStickDown, eBUTTONS::RStickLeft};

/// On the keyboard the mouse moves both arms, and its picture shows it moving.
constexpr std::array kMouseArms{eBUTTONS::RStickRight, eBUTTONS::RStickUp};

std::string Words(std::string_view key) { return Localization::Get(key); }

/// The keyboard's players move their arms with the mouse, and read how.
std::string ArmWords(std::string_view key) {
    return Words(ControlManager::mouseAndKeyboad() ? std::string(key) + "_MOUSE" : std::string(key));
}

bool TouchOn() { return UITouchToStick::isActive(); }
bool OnPad() { return !TouchOn() && ControlManager::controlDevice() == eControlDevice::Pad; }

/// Text at the top while the touch controls would cover the box's own place.
int TouchTop() { return TouchOn() ? 1 : 0; }

Ref<TutorialBasic> Running() {
    const Ref<TutorialBasic> lesson = Tutorial::InstanceIfExist().As<TutorialBasic>();
    return lesson && Tutorial::tutorialExec() ? lesson : nullptr;
}

std::string Counter(std::string_view format, std::string_view key, float done, float whole) {
    return Format(format, Words(key), Format("{0:F1}", done), Format("{0:F1}", whole));
}

Vector2 MoveStick() {
    return UITouchToStick::isExists() ? UITouchToStick::Instance()->GetStick(kMoveStick) : Vector2{};
}

}  // namespace

bool TutorialBasic::canMove() {
    if (!tutorialExec()) {
        return true;
    }
    const Ref<TutorialBasic> lesson = Running();
    return !lesson || ToInt(lesson->_phase) >= ToInt(ePhase::Walking);
}

bool TutorialBasic::GetPunchingTut(int right) { return Running() && _puntingTut && _puntingTut->at(right); }

bool TutorialBasic::IsCastHit(int right) {
    const Ref<TutorialBasic> lesson = Running();
    return lesson && lesson->_phase == ePhase::TutScissor && lesson->armTimer.at(right) == 0;
}

void TutorialBasic::RatioRange::Widen(Vector3 ratio) {
    max = {std::max(max.x, ratio.x), std::max(max.y, ratio.y), std::max(max.z, ratio.z)};
    min = {std::min(min.x, ratio.x), std::min(min.y, ratio.y), std::min(min.z, ratio.z)};
    range = {std::max(max.x - min.x, 0.0f), std::max(max.y - min.y, 0.0f), std::max(max.z - min.z, 0.0f)};
}

Vector3 TutorialBasic::ArmRatio(int right) const {
    return _myBody ? _myBody->armController()->GetArmRatio(right) : Vector3{0.5f, 0.5f, 0};
}

bool TutorialBasic::CheckLR(float t) const { return ArmRatio(kLeft).x <= t && ArmRatio(kRight).x >= 1 - t; }

bool TutorialBasic::CheckRise(float t) const { return ArmRatio(kLeft).y >= 1 - t && ArmRatio(kRight).y >= 1 - t; }

void TutorialBasic::SetTeacherArms(Vector3 left, Vector3 right) const {
    if (inputAiTeacher) {
        inputAiTeacher->SetArmPose(kLeft, left);
        inputAiTeacher->SetArmPose(kRight, right);
    }
}

Routine TutorialBasic::TutorialExec() {
    Configure::SetHideHud(false);
    co_await TutPrepare();
    if (TouchOn()) {
        UITouchToStick::Instance()->SetGuardStickActive(false);
        UITouchToStick::Instance()->SetCamrotActive(false);
    }
    if (inputPlayer) {
        inputPlayer->SetFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    _myBody->SetFlag(CreatureBody::BodyFlags::ProhibitScissor);

    SetText(Words("TUT_T_WELCOME"));
    co_await ReadWait();
    SetText(Words("TUT_T_WELCOME2"));
    co_await ReadWait();

    co_await ArmFirstTut();
    if (TouchOn()) {
        if (!CheckLR(0.15f)) {
            co_await ArmLRTut();
        } else if (!CheckRise(0.15f)) {
            co_await ArmRiseTut();
        }
    } else if (!easyCtrl()) {
        co_await ArmRiseTut();
    }
    co_await NextWait();
    // The mouse moves both arms together and holds them short of the sticks' reach, so it can neither spread them nor
    // raise them as far as these steps ask.
    if (!TouchOn() && !easyCtrl()) {
        co_await ArmLRTut();
        co_await NextWait();
    }
    if (OnPad()) {
        co_await ArmReturnTut();
    }
    co_await NextWait();

    co_await PunchingTut();
    co_await NextWait();
    if (TouchOn()) {
        UITouchToStick::Instance()->SetGuardStickActive(true);
    }
    co_await GuardTut();
    co_await NextWait();
    co_await TutScissor();
    co_await NextWait();

    // The teacher steps back behind its wall, and the player may walk.
    SetShakePettern(SHAKE_PETTERN::NONE);
    if (const Ref<CreatureBody> teacher = teacherBody()) {
        if (const Ref<ArmController> arms = teacher->armController()) {
            for (int arm = kLeft; arm <= kRight; ++arm) {
                if (const Ref<PhysicsRotationSyncerArm> phys = arms->GetArmPhysics(arm)) {
                    phys->SetActiveColliders(false);
                }
            }
        }
        if (_teatcherWall) {
            _teatcherWall->SetActive(true);
        }
        SetTeacherArms({0.3f, 1, 0}, {0.7f, 1, 0});
        const Ref<RigidBody> body = teacher->mainRigidbody();
        StartRoutine(LerpPosition(body, body->position(), body->position() + Vector3{0, 0, 2}, 4, false, 30));
    }
    FreezeMyPosition(false);
    SetText({});
    co_await WaitForSec();

    if (TouchOn()) {
        co_await TutTurning();
        co_await TutMoveLR();
        co_await TutDush(eBUTTONS::DirecRight);
        co_await WaitForSec();
    } else {
        co_await CameraLR();
        co_await TutMoveLR();
        co_await TutDush(eBUTTONS::DirecRight);
        co_await TutMoveFB();
        co_await WaitForSec();
        co_await TutTurning();
        co_await WaitForSec();
    }

    ClearButtonBlight();
    SetText(Words("TUT_OK_GO"));
    co_await Seconds(2);
    if (_teatcherWall) {
        _teatcherWall->SetActive(false);
    }
    co_await TutFinish();
    SetText(Words("TUT_T_TOWIN"));
    co_await Seconds(5);
    SetText({});
}

Routine TutorialBasic::TutFinish() {
    if (TouchOn()) {
        UITouchToStick::Instance()->SetGuardStickActive(true);
        UITouchToStick::Instance()->SetCamrotActive(true);
    }
    co_await TutorialWithTeacher::TutFinish();
}

Routine TutorialBasic::ArmFirstTut() {
    _phase = ePhase::ArmFirstTut;
    if (TouchOn()) {
        constexpr std::string_view kCounter = "{0}({1}/{2})";
        for (const int right : {kRight, kLeft}) {
            const std::string_view key = right ? "TUT_T_ARM_TOUCH_RIGHT" : "TUT_T_ARM_TOUCH_LEFT";
            SetText(Counter(kCounter, key, 0, kFirstArmSeconds));
            SetShakePettern(right ? SHAKE_PETTERN::RIGHT_ARM : SHAKE_PETTERN::LEFT_ARM);
            RatioRange record;
            float hold = kFirstArmSeconds;
            while (true) {
                record.Widen(ArmRatio(right));
                co_await NextFrame();
                if (record.range.magnitude() > kRangeToCount) {
                    hold -= Time::delta();
                    SetText(Counter(kCounter, key, kFirstArmSeconds - std::max(hold, 0.0f), kFirstArmSeconds));
                }
                if (skipInput() || hold <= 0) {
                    break;
                }
            }
            Check();
            SetShakePettern(SHAKE_PETTERN::NONE);
            co_await NextWait();
        }
        co_return;
    }
    if (useMotionController()) {
        co_await NextFrame();
        SetButtonBlight(std::array{eBUTTONS::LStickUp, eBUTTONS::RStickUp}, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_T_ARM"));
        SetShakePettern(SHAKE_PETTERN::STICK);
        std::array<RatioRange, 2> records;
        float time = kFirstArmSeconds;
        while (records[kLeft].range.magnitude() < kRangeToCount || records[kRight].range.magnitude() < kRangeToCount ||
               time > 0) {
            records[kLeft].Widen(ArmRatio(kLeft));
            records[kRight].Widen(ArmRatio(kRight));
            co_await NextFrame();
            time -= Time::delta();
            if (skipInput()) {
                break;
            }
        }
        co_await WaitForSec();
        SetShakePettern(SHAKE_PETTERN::NONE);
        SetPadShoulderVisible(true);
        co_await NextWait();
        co_return;
    }
    SetPadVisible(true);
    co_await NextFrame();
    if (easyCtrl()) {
        SetButtonBlight(kMouseArms, BLINK_PETTERN::CONTINUOUS);
    } else {
        SetButtonBlight(kEightDirections, BLINK_PETTERN::CONTINUOUS);
    }
    SetText(ArmWords("TUT_T_ARM"));
    co_await ReadWait();
}

Routine TutorialBasic::ArmLRTut() {
    _phase = ePhase::ArmLRTut;
    SetText(Words("TUT_T_ARM_WIDE"), TouchTop());
    SetShakePettern(SHAKE_PETTERN::STICK_OPEN);
    SetTeacherArms({0, 0.5f, 0}, {1, 0.5f, 0});
    SetButtonBlight(std::array{eBUTTONS::LStickLeft, eBUTTONS::RStickRight}, BLINK_PETTERN::CONTINUOUS);
    float hold = 0.5f;
    while (true) {
        const bool spread = CheckLR(0.1f);
        co_await NextFrame();
        if (spread) {
            hold -= Time::delta();
            if (hold <= 0) {
                Check();
            }
        }
        SetShakeLoopStop(spread);
        if (skipInput() || hold <= 0) {
            break;
        }
    }
    SetShakePettern(SHAKE_PETTERN::NONE);
}

Routine TutorialBasic::ArmRiseTut() {
    SetText(ArmWords("TUT_T_ARM_UP"));
    SetShakePettern(SHAKE_PETTERN::STICK_UP);
    SetTeacherArms({0.3f, 1, 0}, {0.7f, 1, 0});
    SetButtonBlight(easyCtrl() ? kMouseArms : std::array{eBUTTONS::LStickUp, eBUTTONS::RStickUp},
                    BLINK_PETTERN::CONTINUOUS);
    float hold = 1;
    while (true) {
        const bool raised = CheckRise(0.1f);
        co_await NextFrame();
        if (raised) {
            hold -= Time::delta();
        }
        SetShakeLoopStop(raised);
        if (skipInput() || hold <= 0) {
            break;
        }
    }
    Check();
    SetShakePettern(SHAKE_PETTERN::NONE);
    if (useMotionController()) {
        SetShakeLoopStop(true);
        co_await WaitForSec();
    }
}

Routine TutorialBasic::ArmReturnTut() {
    SetText(Words("TUT_T_ARM_RETURN"));
    SetTeacherArms({0.3f, 0.5f, 0}, {0.7f, 0.5f, 0});
    ClearButtonBlight();
    SetShakePettern(SHAKE_PETTERN::NONE);
    std::array<Vector3, 2> targets;
    for (const int right : {kLeft, kRight}) {
        targets[right] =
            ControlManager::GetArmTarget({}, right, _myBody->armController()->armSettings(right).centerOffset);
    }
    while (true) {
        const bool home = std::ranges::all_of(std::array{kLeft, kRight}, [&](int right) {
            const Vector3 ratio = ArmRatio(right);
            return std::abs(ratio.x - targets[right].x) <= 0.1f && std::abs(ratio.y - targets[right].y) <= 0.1f;
        });
        co_await NextFrame();
        if (home) {
            Check();
            break;
        }
        if (skipInput()) {
            break;
        }
    }
}

Routine TutorialBasic::PunchingTut() {
    _phase = ePhase::Punching;
    battlePosition = {};
    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    SetPunchingTut(true);
    const Ref<CreatureBody> teacher = teacherBody();
    const auto teacherArmColliders = [&](bool active) {
        for (int arm = kLeft; teacher && arm <= kRight; ++arm) {
            if (const Ref<PhysicsRotationSyncerArm> phys = teacher->armController()->GetArmPhysics(arm)) {
                phys->SetActiveColliders(active);
            }
        }
    };
    teacherArmColliders(false);
    for (const int right : {kLeft, kRight}) {
        if (inputPlayer) {
            inputPlayer->SetCenterOfset(right, 0, -0.25f, 0);
        }
    }

    if (TouchOn()) {
        const auto tap = [](std::string_view half) { return "[" + Format(Words("UI_TOUCH_TAP"), Words(half)) + "]"; };
        SetText(Format(Words("TUT_T_ARM_Z"), tap("UI_TOUCH_LEFT"), tap("UI_TOUCH_RIGHT"), 1), 1);
        SetShakePettern(SHAKE_PETTERN::SHAKE_PUNCH);
    } else {
        SetText(Format(Words("TUT_T_ARM_Z"), GetButtonString(eBUTTONS::LT), GetButtonString(eBUTTONS::RT)), 1);
        if (useMotionController()) {
            SetShakePettern(SHAKE_PETTERN::SHOULDER);
            SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::CONTINUOUS);
        } else {
            SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::OFF_AND_ON);
        }
    }

    // Each arm punches once.
    _puntingTut = std::array{false, false};
    while (true) {
        for (const int right : {kLeft, kRight}) {
            if (_myBody->armController()->armSettings(right).armState() == PhysicsRotationSyncerArm::eState::Punching) {
                _puntingTut->at(right) = true;
            }
        }
        if ((_puntingTut->at(kLeft) && _puntingTut->at(kRight)) || skipInput()) {
            break;
        }
        co_await NextFrame();
    }
    Check();
    co_await WaitForSec();
    co_await NextWait();
    co_await WaitForSec();

    // The teacher comes close, and is hit twice.
    SetText(Format(Words("TUT_T_ATTACK"), 0, kHitsToLand), 1);
    _puntingTut = std::array{false, false};
    if (teacher) {
        SetTeacherArms({0.3f, 1, 0}, {0.7f, 1, 0});
        const Ref<RigidBody> body = teacher->mainRigidbody();
        const bool farKind = _spawner && _spawner->playerInfos().size() > 1 &&
                             _spawner->playerInfos()[1].creatureType == eCreatureType::Blue;
        battlePosition = body->position() + teacher->transform().forward() * (farKind ? 6.4f : 5.5f);
        SetTeacherArms({0, 1, 0}, {1, 1, 0});
        _toDefaultArmStance = true;
        co_await LerpPosition(body, body->position(), battlePosition + Vector3{0, 1.5f, 0}, 4, true, 10);
        _toDefaultArmStance = false;
    }
    if (!TouchOn()) {
        SetButtonBlight(std::array{eBUTTONS::LT, eBUTTONS::RT}, BLINK_PETTERN::OFF_AND_ON);
    }
    int hitCount = 0;
    std::array<bool, 2> hit{};
    for (bool first = true; teacher && hitCount < kHitsToLand; first = false) {
        if (!first && skipInput()) {
            break;
        }
        for (const int right : {kLeft, kRight}) {
            const bool now = _myBody->armController()->GetArmPhysics(right)->HasHit(&teacher->object());

            if (now && !hit[right]) {
                ++hitCount;
                teacher->legController()->SyncLegs();
                SetText(Format(Words("TUT_T_ATTACK"), hitCount, kHitsToLand), 1);
            }
            hit[right] = now;
        }
        co_await NextStep();
    }

    Check();
    const std::vector<Ref<UIDamageOthers>> displays = Scenes::FindAll<UIDamageOthers>();
    for (int i = 0; i < std::min(std::ssize(displays), std::ssize(_damageUIHighRights)); ++i) {
        if (_damageUIHighRights[i]) {
            _damageUIHighRights[i]->transform().SetParent(displays[i]->transform(), false);
        }
    }
    for (const Ref<SceneObject>& frame : _damageUIHighRights) {
        if (frame) {
            frame->SetActive(true);
        }
    }
    SetText(Words("TUT_DAMAGE"), 1);
    co_await Seconds(2);
    if (teacher) {
        co_await KnockDown();
    }
    _phase = ePhase::None;
}

Routine TutorialBasic::KnockDown() {
    const Ref<CreatureBody> teacher = teacherBody();
    const Ref<RigidBody> body = teacher->mainRigidbody();
    ClearCheck();
    teacher->SetDownUpY(teacher->downUpY() + 0.1f);
    teacher->SetKnockDownSystemCount(1);
    teacher->legController()->SetGroundCast(false);
    SetTutorialAllowMove(true);
    if (_punchingCage) {
        _punchingCage->SetActive(true);
    }
    teacher->SetFlag(CreatureBody::BodyFlags::MassConst);
    freezeTeacher.SetFreezeMode(FreezeMode::RotForward);
    body->SetFrozenAxes(FrozenAxes::RotationY);
    inputAiTeacher->SetArmPoseCutout(kLeft, {0, 1, 0});
    inputAiTeacher->SetArmPoseCutout(kRight, {0, 1, 0});
    if (teacher->voskAi()) {
        teacher->voskAi()->SetFightingRange(2);
    }
    teacher->SetFlag(CreatureBody::BodyFlags::DownToZeroAngVelo | CreatureBody::BodyFlags::DownImmidiate);

    // Tired: the teacher staggers, and falls to a push.
    while (teacher->damageCount() < kTiredDamage) {
        teacher->SetDamageCount(teacher->damageCount() + 2);
        co_await NextFrame();
    }
    teacher->paramH()->SetTiredMultiply(2);
    float limitTime = kFlipAfter;
    while (!teacher->isLoserCounting()) {
        co_await NextStep();
        const Ref<BodyController> controller = teacher->bodyController();
        controller->SetBodyStamina(controller->canWalkOnGround() ? std::min(controller->bodyStamina(), 0.9f) : 0);
        if (body->frozenAxes() == FrozenAxes::RotationY && teacher->cachedUp().y < 0) {
            body->SetFrozenAxes(FrozenAxes::None);
        }
        const float v = controller->verticalRatio();
        const float raised = std::clamp(0.5f * v + 0.5f, 0.0f, 1.0f);
        SetTeacherArms({0, raised, 0}, {1, raised, 0});
        const float k = std::clamp(5 * (1 - v), 0.0f, 1.0f);
        const Vector3 d = teacher->legController()->groundRotation().inverse() *
                          (battlePosition - Vector3{0, 0, k + 0.5f} - body->position());
        inputAiTeacher->forceRatioOverride = {std::clamp(d.x, -1.0f, 1.0f), 0, std::clamp(2 * d.z, -1.0f, 1.0f)};
        if (limitTime > 0) {
            limitTime -= Time::kStepSeconds;
            if (limitTime <= 0 || skipInput()) {
                limitTime = 0;
                StartRoutine(ForceFlip(teacher));
            }
        }
    }

    // Down: the count runs once.
    body->SetFrozenAxes(FrozenAxes::None);
    inputAiTeacher->forceRatioOverride = {};
    for (const Ref<SceneObject>& frame : _damageUIHighRights) {
        if (frame) {
            frame->SetActive(false);
        }
    }
    SetText(Words("TUT_T_TOWIN"), 1);
    teacher->SetRecoverWaitSec(3);
    teacher->legController()->SetLegMaterialModeOverride(LegController::eLegMaterialMode::ZEROFRICTION);
    for (bool first = true; teacher->knockOutCount() <= 0; first = false) {
        if (!first && skipInput()) {
            break;
        }
        if (teacher->damageCount() < kCountedDamage) {
            teacher->SetDamageCount(teacher->damageCount() + 2);
        }
        teacher->bodyController()->SetBodyStamina(0);
        co_await NextStep();
    }

    teacher->paramH()->SetTiredMultiply(0);
    for (const int right : {kLeft, kRight}) {
        if (inputPlayer) {
            inputPlayer->SetCenterOfset(right, 0, 0, 0);
        }
    }
    SetShakePettern(SHAKE_PETTERN::NONE);
    SetPunchingTut(false);
    freezeMine.SetFreezeMode(FreezeMode::All);
    teacher->legController()->SetLegMaterialModeOverride(LegController::eLegMaterialMode::NONE);
    SetTutorialAllowMove(false);
    SetText({});
    ClearButtonBlight();
    if (inputPlayer) {
        inputPlayer->SetFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    teacher->legController()->SetGroundCast(true);

    // Up again, and back to its place.
    co_await While([teacher] { return teacher && (teacher->isRecovering() || teacher->isLoserCounting()); });
    teacher->ClearFlag(CreatureBody::BodyFlags::DownToZeroAngVelo | CreatureBody::BodyFlags::DownImmidiate |
                       CreatureBody::BodyFlags::MassConst);
    const Quaternion fromRotation = body->rotation();
    const Vector3 fromPosition = body->position();
    const Quaternion toRotation = Quaternion::Look({0, 0, -1});
    teacher->paramH()->SetSyncMode(SyncMode::LateUpdete);
    for (float r = 0; r < 1;) {
        r = std::min(1.0f, r + Time::kStepSeconds);
        body->RotateTo(Slerp(fromRotation, toRotation, r));
        body->MoveTo(fromPosition + (battlePosition - fromPosition) * r);
        co_await NextStep();
    }
    teacher->paramH()->SetSyncMode(SyncMode::Physics);
    for (int arm = kLeft; arm <= kRight; ++arm) {
        if (const Ref<PhysicsRotationSyncerArm> phys = teacher->armController()->GetArmPhysics(arm)) {
            phys->SetActiveColliders(true);
        }
        inputAiTeacher->SetArmPoseCutout(arm, {});
    }
    if (teacher->voskAi()) {
        teacher->voskAi()->SetFightingRange(0);
    }
    FreezeTeacherPosition(true);
    teacher->ClearKnockOut();
    teacher->SetKnockDownSystemCount(0);
    if (_punchingCage) {
        _punchingCage->SetActive(false);
    }
}

void TutorialBasic::TouchGuardUpdate() {
    std::vector<eBUTTONS> lit;
    for (const int right : {kLeft, kRight}) {
        if (!UITouchToStick::Instance()->GetGuard(right)) {
            lit.push_back(ShoulderOf(right));
        }
    }
    SetButtonBlight(lit, BLINK_PETTERN::CONTINUOUS);
}

Routine TutorialBasic::GuardTut() {
    SetShakePettern(SHAKE_PETTERN::SHOULDER);
    guardCount = kGuards;
    const std::string left = GetButtonString(eBUTTONS::LB);
    const std::string right = GetButtonString(eBUTTONS::RB) == left ? std::string{} : GetButtonString(eBUTTONS::RB);
    SetText(TouchOn() ? Words("UI_TOUCH_GUARD") : Format(Words("TUT_T_SCISSOR"), left, right));
    SetTeacherArms({0.2f, 0.7f, 0}, {0.8f, 0.7f, 0});
    co_await WaitForSec();

    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitPunch);
    }
    if (!TouchOn()) {
        SetButtonBlight(std::array{eBUTTONS::LB, eBUTTONS::RB}, BLINK_PETTERN::CONTINUOUS);
    }
    std::array<bool, 2> guarded{};
    while (true) {
        if (TouchOn()) {
            TouchGuardUpdate();
        }
        if (skipInput()) {
            break;
        }
        for (const int arm : {kLeft, kRight}) {
            guarded[arm] = guarded[arm] || _myBody->armController()->armSettings(arm).isGuarding();
        }
        if (guarded[kLeft] && guarded[kRight]) {
            co_await WaitForSec();
            break;
        }
        co_await NextFrame();
    }

    const std::string counter = TouchOn() ? Format(Words("UI_TOUCH_GUARD_FLICK2"), "{0}", "{1}")
                                          : Format(Words("TUT_T_GUARD"), left, right, "{0}", "{1}");
    SetText(Format(counter, 0, kGuards), 1);
    inputAiTeacher->SetPunching(kLeft, true);
    inputAiTeacher->SetPunching(kRight, true);
    int seen = guardCount;
    for (bool first = true; seen > 0; first = false) {
        if (!first) {
            if (TouchOn()) {
                TouchGuardUpdate();
            }
            if (skipInput()) {
                break;
            }
        }
        if (guardCount != seen) {
            seen = guardCount;
            SetText(Format(counter, kGuards - guardCount, kGuards), 1);
        }
        _myBody->SetDamageRatio(0);
        co_await NextFrame();
    }
    inputAiTeacher->SetPunching(kLeft, false);
    inputAiTeacher->SetPunching(kRight, false);
    if (TouchOn()) {
        UITouchToStick::Instance()->ClearState();
    }
    Check();
    ClearButtonBlight();
}

Routine TutorialBasic::TutScissor() {
    _phase = ePhase::TutScissor;
    const std::string key = TouchOn() ? "TUT_TOUCH_SCISSOR_ATK" : "TUT_T_SCISSOR_ATK";
    const auto counter = [&](float done) {
        return Format(Words(key), Format("{0:F1}", done), Format("{0:F1}", kCatchSeconds));
    };
    const Ref<CreatureBody> teacher = teacherBody();
    freezeTeacher.AddFreezeMode(FreezeMode::Vertical);
    SetTeacherArms({0.6f, 0.5f, 0}, {0.4f, 0.5f, 0});
    inputAiTeacher->SetGuarding(kLeft, true);
    inputAiTeacher->SetGuarding(kRight, true);
    if (teacher) {
        teacher->SetFlag(CreatureBody::BodyFlags::ProhibitScissor);
    }
    _myBody->ClearFlag(CreatureBody::BodyFlags::ProhibitScissor);
    float catchTime = kCatchSeconds;
    SetModelDisplayMode(PadModelDisplayMode::Model);
    firstHit = true;
    if (TouchOn()) {
        SetText(counter(0), 1);
        firstHit = false;
    } else {
        SetText(Format(Words(key), "0.0", "5.0"), 1);
        SetShakePettern(SHAKE_PETTERN::SHOULDER);
    }
    armTimer = {};
    armNotHitTimer = {};
    armZState = {};

    const Ref<ArmController> arms = _myBody->armController();
    while (catchTime > 0 && !skipInput()) {
        std::vector<eBUTTONS> lit;
        bool anyHit = false;
        for (const int right : {kLeft, kRight}) {
            const Ref<AttackSensorScissor> sensor = arms->GetAttackSensorScissor(right);
            const bool castHit = sensor && sensor->castHit != AttackSensorScissor::eScissorHit::None;
            anyHit = anyHit || castHit;
            if (castHit) {
                lit.push_back(ShoulderOf(right));
                armNotHitTimer[right] = 0;
            } else {
                armNotHitTimer[right] += Time::kStepSeconds;
                if (teacher && ArmRatio(right).z > 0.5f) {
                    if (const Ref<RigidBody> claw = arms->GetArmPhysics(right)->lastBody()) {
                        const Vector3 point = teacher->transform().PointToWorld({right ? -0.2f : 0.2f, 1, 0.8f});
                        claw->AddForce((point - claw->position()) * kPullAcceleration, Push::Acceleration);
                    }
                }
            }
        }
        if (firstHit && anyHit) {
            firstHit = false;
            SetText(counter(0), 1);
        }
        if (TouchOn()) {
            lit.clear();
            for (const int right : {kLeft, kRight}) {
                if (!UITouchToStick::Instance()->GetArmStreaching(right)) {
                    lit.push_back(TriggerOf(right));
                }
            }
        }
        SetButtonBlight(lit, BLINK_PETTERN::CONTINUOUS);
        const bool catching = std::ranges::any_of(std::array{kLeft, kRight}, [&](int right) {
            const Ref<AttackSensorScissor> sensor = arms->GetAttackSensorScissor(right);
            return sensor && sensor->catching();
        });
        if (catching) {
            firstHit = false;
            catchTime -= Time::kStepSeconds;
            SetText(counter(std::max(kCatchSeconds - catchTime, 0.0f)), 1);
        } else if (catchTime < 1) {
            catchTime = 0;
            SetText(counter(kCatchSeconds), 1);
        }
        co_await NextStep();
    }

    SetModelDisplayMode(PadModelDisplayMode::None);
    Check();
    inputAiTeacher->SetGuarding(kLeft, false);
    inputAiTeacher->SetGuarding(kRight, false);
    for (const int right : {kLeft, kRight}) {
        arms->GetArmPhysics(right)->SetSyncMode(SyncMode::Physics);
    }
    _phase = ePhase::None;
    if (TouchOn()) {
        UITouchToStick::Instance()->ClearState();
    }
    if (teacher) {
        teacher->ClearFlag(CreatureBody::BodyFlags::ProhibitScissor);
    }
    if (inputPlayer) {
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitGuardL);
        inputPlayer->ClearFlag(InputPlayer::eInputFlags::ProhibitGuardR);
    }
    co_await WaitForSec();
    co_await NextWait();
}

void TutorialBasic::ArmInput(Vector3& input, int right, Vector3 currentPos) {
    if (_phase != ePhase::TutScissor || (TouchOn() && !UITouchToStick::Instance()->GetArmStreaching(right))) {
        return;
    }
    const InputPlayer::eInputFlags guardFlag =
        right ? InputPlayer::eInputFlags::ProhibitGuardR : InputPlayer::eInputFlags::ProhibitGuardL;
    const Ref<AttackSensorScissor> sensor = _myBody->armController()->GetAttackSensorScissor(right);
    if (sensor && sensor->castHit != AttackSensorScissor::eScissorHit::None) {
        input = {};
        armTimer[right] = 0;
        if (inputPlayer) {
            inputPlayer->ClearFlag(guardFlag);
        }
        return;
    }
    armTimer[right] += armZState[right] ? Time::kStepSeconds / 2 : Time::kStepSeconds;
    if (armTimer[right] > 1) {
        armTimer[right] = 0;
        armZState[right] = !armZState[right];
    }
    if (firstHit || armNotHitTimer[right] < 5) {
        const float z = (armZState[right] ? 1.0f : 0.0f) - currentPos.z;
        input = {0.5f - currentPos.x, 0.54f - currentPos.y, z < 0 ? -1.0f : 1.0f};
    } else if (armZState[right]) {
        input.z = 1;
    }
    if (inputPlayer) {
        inputPlayer->SetFlag(guardFlag);
    }
}

Routine TutorialBasic::HoldWalk(eBUTTONS button, float seconds) {
    const bool left = button == eBUTTONS::DirecLeft;
    float movetime = seconds;
    for (bool first = true;; first = false) {
        const bool walking = TouchOn() ? (left ? MoveStick().x < 0 : MoveStick().x > 0)
                                       : inputPlayer && inputPlayer->hudDirectionButton() == button;
        if (walking) {
            movetime -= Time::delta();
        }
        if (!first && (skipInput() || movetime <= 0)) {
            break;
        }
        co_await NextFrame();
    }
}

Routine TutorialBasic::WalkSide(eBUTTONS button, bool left) {
    SetText(Words("TUT_WALK_AUTO") + "\n" + Words(left ? "TUT_WALK_AUTO_L" : "TUT_WALK_AUTO_R"));
    SetButtonBlight(button, BLINK_PETTERN::OFF_AND_ON);
    co_await WaitForSec();
    co_await HoldWalk(button, 1);
    Check();
    if (!left) {
        ClearButtonBlight();
    }
    co_await WaitForSec();
    ClearCheck();
    SetText({});
}

Routine TutorialBasic::TutMoveLR() {
    _phase = ePhase::WalkingWait;
    SetProhibitWalking(ePROHIBIT_WALK::DASH | ePROHIBIT_WALK::ROT);
    co_await WalkSide(eBUTTONS::DirecLeft, true);
    co_await WaitForSec();

    _phase = ePhase::Walking;
    if (TouchOn()) {
        SetButtonBlight(eBUTTONS::Num, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_WALK_TOUCH_STOP"));
        co_await WaitForSec();
        while (MoveStick() != Vector2{} && !skipInput()) {
            co_await NextFrame();
        }
    } else {
        SetButtonBlight(std::array{eBUTTONS::DirecRight, eBUTTONS::DirecUp, eBUTTONS::DirecDown},
                        BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_WALK_STOP"));
        co_await WaitForSec();
        while (inputPlayer && (inputPlayer->autoDirection() & eDIRECTION::LEFT_MASK) != eDIRECTION::NONE &&
               !skipInput()) {
            co_await NextFrame();
        }
    }
    Check();
    ClearButtonBlight();
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    co_await WaitForSec();

    co_await WalkSide(eBUTTONS::DirecRight, false);
}

Routine TutorialBasic::TutTurning() {
    SetProhibitWalking(ePROHIBIT_WALK::AUTO | ePROHIBIT_WALK::SIXAXIS);
    if (inputPlayer) {
        inputPlayer->SetAutoDirection(eDIRECTION::NONE);
    }
    if (TouchOn()) {
        SetButtonBlight(eBUTTONS::RStickRight, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("UI_TOUCH_TURN"));
        SetShakePettern(SHAKE_PETTERN::ROT_LEFT);
    } else {
        SetModelDisplayMode(PadModelDisplayMode::Man);
        SetShakePettern(SHAKE_PETTERN::LEFT);
        if (ControlManager::controlDevice() == eControlDevice::Pad) {
            SetButtonBlight(std::array{eBUTTONS::RStickLeft, eBUTTONS::LStickLeft}, BLINK_PETTERN::CONTINUOUS);
        } else {
            SetButtonBlight(std::array{eBUTTONS::RStickRight, eBUTTONS::LStickRight}, BLINK_PETTERN::CONTINUOUS);
        }
        SetText(Words("TUT_ROT_L"));
    }
    float rottime = 1;
    for (bool first = true;; first = false) {
        const bool turning = inputPlayer && inputPlayer->armRot() != 0;
        if (turning) {
            rottime -= Time::delta();
        } else {
            ClearPadTime();
        }
        SetShakeLoopStop(turning);
        if (!first && (skipInput() || rottime <= 0)) {
            break;
        }
        co_await NextFrame();
    }
    Check();
    SetShakeLoopStop(true);
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    SetShakePettern(SHAKE_PETTERN::NONE);
    co_await WaitForSec();
}

Routine TutorialBasic::CameraLR() {
    const auto turnFor = [this](float sign) -> Routine {
        float time = 0.5f;
        for (bool first = true;; first = false) {
            if (inputPlayer && inputPlayer->manualInputRotY() * sign > 0) {
                time -= Time::delta();
            }
            if (skipInput() || (!first && time <= 0)) {
                break;
            }
            co_await NextFrame();
        }
    };
    SetText(Format(Words("TUT_CAMERA_R"), GetButtonString(eBUTTONS::RStick)));
    SetButtonBlight(eBUTTONS::RStick, BLINK_PETTERN::CONTINUOUS);
    co_await turnFor(1);
    co_await NextWait();

    SetText(Format(Words("TUT_CAMERA_L"), GetButtonString(eBUTTONS::LStick)));
    SetButtonBlight(eBUTTONS::LStick, BLINK_PETTERN::CONTINUOUS);
    co_await turnFor(-1);
    SetShakePettern(SHAKE_PETTERN::NONE);
    ClearButtonBlight();
    Check();
    co_await NextWait();
    while (inputPlayer && inputPlayer->manualInputRotY() != 0) {
        co_await NextFrame();
    }
    co_await NextWait();
    if (inputPlayer) {
        inputPlayer->LockOn();
    }
    ClearCheck();
}

Routine TutorialBasic::TutDush(eBUTTONS dashDirection) {
    SetProhibitWalking(ePROHIBIT_WALK::ROT);
    SetButtonBlight(dashDirection, BLINK_PETTERN::OFF_AND_ON);
    SetText(Words("TUT_DASH"));
    while (!(inputPlayer && inputPlayer->isDash()) && !skipInput()) {
        co_await NextFrame();
    }
    Check();
    while (_myBody->isDash() && !skipInput()) {
        co_await NextFrame();
    }
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    ClearButtonBlight();
    co_await WaitForSec();
    if (inputPlayer) {
        inputPlayer->SetAutoDirection(eDIRECTION::NONE);
    }
    if (TouchOn()) {
        const Ref<UITouchToStickScreenEasy1> easy =
            UITouchToStick::Instance()->voskScreen().As<UITouchToStickScreenEasy1>();
        if (const Ref<UITouchDirectional> pad = easy ? easy->touchDirectional() : nullptr) {
            pad->Stop();
        }
    }
}

Routine TutorialBasic::TutMoveFB() {
    const Ref<CreatureBody> teacher = teacherBody();
    if (teacher) {
        const Vector3 apart = teacher->transform().position() - _myBody->transform().position();
        if (apart.x * apart.x + apart.z * apart.z < kNearTeacher * kNearTeacher) {
            co_await TutMoveBackward();
        }
    }
    co_await TutMoveForward();
    SetText({});
}

Routine TutorialBasic::TutMoveBackward() {
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    SetText(Words("TUT_WALK_AUTO") + "\n" + Words("TUT_WALK_AUTO_B"));
    SetButtonBlight(eBUTTONS::DirecDown, BLINK_PETTERN::OFF_AND_ON);
    co_await WaitForSec();
    co_await HoldWalk(eBUTTONS::DirecDown, 1);
    ClearButtonBlight();
    Check();
    co_await WaitForSec();
    ClearCheck();
    SetText({});
    co_await WaitForSec();
}

Routine TutorialBasic::TutMoveForward() {
    SetProhibitWalking(ePROHIBIT_WALK::NONE);
    SetText(Words("TUT_WALK_AUTO") + "\n" + Words("TUT_WALK_AUTO_F"));
    SetButtonBlight(eBUTTONS::DirecUp, BLINK_PETTERN::OFF_AND_ON);
    co_await HoldWalk(eBUTTONS::DirecUp, 0.5f);
    ClearButtonBlight();
    co_await WaitForSec();
}

}  // namespace zentrox
