/*
 * Plays the stage's music and runs the boss's gun drop as one chain of waits. OnStartRoutine waits
 * for the battle and its first P1 member, and on a campaign boss level hands that member to
 * BossRoutine. There each step starts only when the one before is over: hyper mode, its end, a
 * pause, the load, the fall and the equipping.
 */
#include "battle/stage/stage_gimmick_vacant.h"

#include "battle/battle_manager.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_spawn_data.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/arms/physics_rotation_syncer_arm.h"
#include "creatures/body/creature_body.h"
#include "framework/sound/bgm_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"

namespace zentrox {
namespace {

constexpr Color kDropFlash{2, 1, 0.5f, 1};
constexpr int kRightArm = 1;

}  // namespace

REGISTER_COMPONENT(StageGmmickVacant);

void StageGmmickVacant::ListFields(FieldList& fields) {
    fields.Add("_normalBgm", _normalBgm);
    fields.Add("_bossBgm", _bossBgm);
}

Routine StageGmmickVacant::OnStartRoutine() {
    co_await Until([] { return BattleManager::isExists(); });
    if (const Ref<BgmManager> music = BgmManager::Instance()) {
        const AssetRef<AudioClip>& clip = CampaignManager::isCampaign() ? _normalBgm : _bossBgm;
        if (clip) {
            music->Play(clip, 0, 0);
        }
    }
    const Ref<BattleManager> battle = BattleManager::Instance();
    // The member list may be missing or empty at first. A battle that goes away ends the wait as
    // well, hence the second look at it below.
    co_await Until([battle] {
        const BattleManager::Members* enemies = battle ? battle->GetMembers(eTEAM_ID::P1) : nullptr;
        return !battle || (enemies && !enemies->empty());
    });
    const LevelSpawnData* level = CampaignManager::GetLevelData();
    if (battle && CampaignManager::isCampaign() && level && level->IsBoss()) {
        StartRoutine(BossRoutine(battle->GetMembers(eTEAM_ID::P1)->front()));
    }
}

Routine StageGmmickVacant::BossRoutine(Ref<CreatureBody> boss) {
    // Each wait also ends once the boss is gone: then nothing drops.
    co_await Until([boss] { return !boss || boss->isHyper(); });
    if (!boss) {
        co_return;
    }
    if (_bossBgm && BgmManager::Instance()) {
        BgmManager::Instance()->Play(_bossBgm, 0, 0);
    }
    co_await While([boss] { return boss && boss->isHyper(); });
    co_await Seconds(kDropDelay);

    const GadgetDictionary::GadgetInfo* info =
        GadgetDictionary::Instance() ? GadgetDictionary::Instance()->GetGadgetInfo(eGadgetType::Heavy) : nullptr;
    // The boss may have gone during the pause, so it is looked at again. An entry of another type
    // drops nothing.
    if (!boss || !info || info->gadgetType() != eGadgetType::Heavy) {
        co_return;
    }
    co_await info->Load();
    // The load takes time as well, and may leave no asset.
    if (!boss || !info->asset()) {
        co_return;
    }
    const Ref<SceneObject> drop = Instantiate(info->asset(), boss->centerPos() + Vector3::up * kDropHeight,
                                              Quaternion::Look(Vector3::up, Vector3::forward));
    drop->SetActive(true);
    const Ref<Gadget> gadget = drop->GetComponent<Gadget>();
    if (gadget) {
        gadget->SetFlag(eGadgetFlags::CantPickup);
        gadget->SetFlash(1, kDropFlash);
    }
    const Ref<ArmController> arms = boss->armController();
    const Ref<PhysicsRotationSyncerArm> arm = arms ? arms->GetArmPhysics(kRightArm) : nullptr;
    while (drop && boss && arm) {
        // Read anew each frame, so that the gun follows a claw that moves.
        const Vector3 target = arm->endTargetPosition();
        // MoveTowards stops at the target and does not pass it, so the gun comes level with the
        // claw and this turns true. With the claw at the height of the boss's centre, 30 units at
        // 20 a second take about 1.5 s.
        if (drop->transform().position().y <= target.y) {
            if (gadget) {
                // A claw that has taken up something else meanwhile lets it go for the gun.
                if (arms->GetGadget(kRightArm)) {
                    arms->Purge(kRightArm, false, false);
                }
                arms->Equip(gadget, kRightArm, true);
            }
            co_return;
        }
        drop->transform().SetPosition(MoveTowards(drop->transform().position(), target, kDropSpeed * Time::delta()));
        co_await NextFrame();
    }
}

}  // namespace zentrox
