/*
 * Runs the battle display of one player's view. The damage display holds the target body; OnFrame
 * notices when it changes and passes it to Follow, which binds the other parts to it, and then
 * feeds them with input, hits, enemies and an ally. The results of a round come in through SetKO,
 * SetTimeup and SetWinLose, which share one sign and its text, while the victory counters sit on
 * the damage display and on the enemies' markers. Those counters are found through the bodies that
 * the markers follow, so the marking in OnFrame has to come before a result.
 */
#include "screens/battle/ui_player_hud.h"

#include "battle/battle_manager.h"
#include "battle/cameras/battle_camera.h"
#include "battle/campaign/campaign_manager.h"
#include "battle/stage/stage_dictionary.h"
#include "creatures/body/body_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "framework/localization/localization.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/configure.h"
#include "framework/settings/vosk_game_system.h"
#include "input/player/input_player.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_damage_others.h"
#include "screens/battle/hud/ui_hud_note.h"
#include "screens/battle/hud/ui_idle_gadgets.h"
#include "screens/battle/hud/ui_ingame_tips.h"
#include "screens/battle/hud/ui_pickup.h"
#include "screens/battle/hud/ui_player_stamina.h"
#include "screens/battle/hud/ui_resurrection.h"
#include "screens/battle/hud/ui_victory_counter.h"
#include "touch/ui_move_direction.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {
namespace {

using Key = LocalizedTextKey;

// Only these two teams can win a round. SetWinLose treats any other value as a draw.
bool IsSide(eTEAM_ID team) { return team == eTEAM_ID::P0 || team == eTEAM_ID::P1; }

}  // namespace

REGISTER_COMPONENT(UIPlayerHud);

void UIPlayerHud::ListFields(FieldList& fields) {
    fields.Add("_uiDamage", _uiDamage);
    fields.Add("_card", _card);
    fields.Add("_uiDamageOthers", _uiDamageOthers);
    fields.Add("_stamina", _stamina);
    fields.Add("_uiIngameTips", _uiIngameTips);
    fields.Add("_uiPickup", _uiPickup);
    fields.Add("_resurrection", _resurrection);
    fields.Add("_gadgets", _gadgets);
    fields.Add("_direction", _direction);
    fields.Add("_winLoseSign", _winLoseSign);
    fields.Add("_winLoseText", _winLoseText);
    fields.Add("_damaged", _damaged);
    fields.Add("_damagedImage", _damagedImage);
    fields.Add("_standUp", _standUp);
    fields.Add("_standUpHow", _standUpHow);
    fields.Add("_areaDamage", _areaDamage);
    fields.Add("_splitFrame", _splitFrame);
}

void UIPlayerHud::OnCreate() {
    // The camera and the visibility of this display both go through this canvas, so it must be
    // found before OnStart asks for the camera.
    _canvas = object().GetComponentInParent<Canvas>();
    _canvas->SetMatchHeight(1);
}

void UIPlayerHud::OnStart() {
    // Each display gets a material of its own, because ShowHitVignette writes the direction and
    // power of a hit into it. With a shared one, two players' views would show each other's hits.
    _damagedUIMaterial = _damagedImage->material()->Clone();
    _damagedImage->SetMaterial(_damagedUIMaterial);
    if (VoskGameSystem::isChina()) {
        const Color red = _damagedImage->color();
        // The grey is worked out from the red channel alone: a red of 1 becomes 0.7 in all three
        // channels. The alpha stays, so the image fades as before.
        const float grey = 0.7f * red.r;
        _damagedImage->SetColor({grey, grey, grey, red.a});
    }

    if (worldCamera()) {
        _battleCamera = worldCamera()->object().GetComponentInParent<IBattleCamera>();
    }
    // Enemies and allies get separate sets of markers from the same template, so the number of
    // enemies never disturbs the ally's marker.
    enemiesDamage = ObjectArray(_uiDamageOthers);
    alliesDamage = ObjectArray(_uiDamageOthers);
    // The markers over the other creatures would otherwise slip under it at the top of a narrow view.
    UIDamageOthers::KeepClearOf(_card, true);
}

void UIPlayerHud::SetCameraIndex(int index) {
    _cameraIndex = index;
    for (const Ref<UIHudNote>& note : GetComponentsInChildren<UIHudNote>(true)) {
        note->SetPlayer(index);
    }
    for (const Ref<UIPickup>& prompt : _uiPickup) {
        prompt->SetCameraIndex(index);
    }
    _resurrection->SetCameraIndex(index);
    _uiIngameTips->SetCameraIndex(index);
}

Ref<CreatureBody> UIPlayerHud::targetBody() const { return _uiDamage->targetBody(); }

// Only the damage display learns of the new body here. The other parts still follow the old one
// until the next OnFrame.
void UIPlayerHud::SetTargetBody(Ref<CreatureBody> body) { _uiDamage->SetTargetBody(body); }

// Without a body the team is UNDEF. That cannot pass for a winner, as SetKO leaves early on UNDEF
// and SetWinLose compares only real sides.
eTEAM_ID UIPlayerHud::teamId() const { return targetBody() ? targetBody()->teamId() : eTEAM_ID::UNDEF; }

Ref<Camera> UIPlayerHud::worldCamera() const { return _canvas->camera(); }

void UIPlayerHud::SetCanvasVisible(bool visible) { _canvas->SetEnabled(visible); }

// The body must not be empty, as it is used at once; OnFrame checks that before it calls.
void UIPlayerHud::Follow(Ref<CreatureBody> body) {
    Log::Info("TargetBody:{0}", body->name());
    _followed = body;
    // A body without player input leaves this empty, which switches off the direction display, the
    // hit vignette and the stand-up hint.
    _inputPlayer = body->GetComponent<InputPlayer>();

    _uiIngameTips->SetCreature(body);
    _stamina->Set(*body);
    _direction->SetCreatureBody(body);
    for (const Ref<UIPickup>& prompt : _uiPickup) {
        prompt->Set(body);
    }
    _resurrection->SetMyBody(*body);
    _gadgets->SetBattleCamera(_battleCamera);
}

void UIPlayerHud::OnFrame() {
    const Ref<CreatureBody> body = targetBody();
    // The comparison makes the binding run once for each change of target, not each frame. When
    // the target becomes empty, the parts stay bound to the last body.
    if (body && body != _followed) {
        Follow(body);
    }

    _direction->object().SetActive(static_cast<bool>(_inputPlayer));
    if (body && _inputPlayer) {
        ShowDirection();
        ShowHitVignette(*body);
    }

    if (body && BattleManager::isExists()) {
        MarkEnemies();
        MarkAlly();
        if (_areaDamage) {
            _areaDamage->SetActive(body->HasBodyFlag(CreatureBody::BodyFlags::AreaOver) && !Configure::hideHud());
        }
    }

    for (const Ref<UIPickup>& prompt : _uiPickup) {
        // The camera is handed over each frame, not in Follow, so these parts have it whether or
        // not a body is being followed.
        prompt->SetCamera(_battleCamera);
    }
    _resurrection->SetCamera(_battleCamera);
}

void UIPlayerHud::ShowDirection() {
    _direction->SetDirectionAnalog(_inputPlayer->moveLocalInput());
    if (const eDIRECTION dash = _inputPlayer->prevDashDirectionInput(); dash != eDIRECTION::NONE) {
        _direction->SetJumpingDirection(dash);
    }
    _direction->SetRotY(_inputPlayer->armRot());
}

/// The edges redden as the creature loses its footing, most on the side of the latest hit.
void UIPlayerHud::ShowHitVignette(const CreatureBody& body) {
    constexpr float kHarmlessPosture = 0.5f;
    constexpr float kPowerAtHit = 9;
    constexpr float kPowerAtRest = 0.1f;
    if (!body.bodyController()) {
        return;
    }
    // A dead creature counts as 0, which takes the red edges away however badly it was hurt.
    const float posture = body.isDead() ? 0 : body.bodyController()->postureDamageRatio();
    // Up to a ratio of 0.5 nothing shows, and beyond that the rest is the opacity: 0.8 gives 0.3,
    // and a full 1 gives no more than 0.5.
    _damaged->SetOpacity(posture - kHarmlessPosture);

    if (_damaged->opacity() > 0 && worldCamera()) {
        // The hit is turned into the camera's own directions, so the mark stays right as the view
        // turns. A hit direction straight along the view gives an angle of 0, one to the right
        // about 1.57.
        const Vector3 hit = worldCamera()->transform().DirectionToLocal(body.lastHitDirection());
        _damagedUIMaterial->SetFloat("_Direction", std::atan2(hit.x, hit.z));
        // The power falls from 9 at the moment of the hit to 0.1 a second later; after half a
        // second it is 4.55. A new hit starts it again, as the time is measured from the latest
        // one.
        _damagedUIMaterial->SetFloat("_Power", Lerp(kPowerAtHit, kPowerAtRest, Time::now() - body.lastHitTime()));
    }
}

void UIPlayerHud::MarkEnemies() {
    const BattleManager::Members* enemies = BattleManager::Instance()->GetEnemyMembers(teamId());
    if (!enemies) {
        return;
    }
    const int count = static_cast<int>(enemies->size());
    for (int index = 0; index < count; ++index) {
        // A marker belongs to a place in the member list. If the second of three enemies is dead,
        // markers 0 and 2 are updated and marker 1 keeps its last target, so no marker jumps to
        // another enemy.
        if (const Ref<CreatureBody> enemy = (*enemies)[index]; enemy && !enemy->isDead()) {
            const Ref<UIDamageOthers> marker = enemiesDamage.Get(index);
            marker->SetTargetBody(enemy);
            marker->SetBattleCamera(_battleCamera);
        }
    }
    // This counts the whole list, the dead included. Counting only the living would cut off
    // markers at the end that still have a living enemy.
    enemiesDamage.SetActiveCount(count);
}

/// There is one ally marker. It follows the last ally.
void UIPlayerHud::MarkAlly() {
    const BattleManager::Members* members = BattleManager::Instance()->GetMembers(teamId());
    if (!members) {
        return;
    }
    // The search runs from the back and skips empty places and the followed body: of A, B and C
    // with A followed, it finds C.
    const auto ally = std::find_if(members->rbegin(), members->rend(),
                                   [this](const Ref<CreatureBody>& member) { return member && member != _followed; });
    if (ally != members->rend()) {
        const Ref<UIDamageOthers> marker = alliesDamage.Get(0);
        marker->SetTargetBody(*ally);
        marker->SetBattleCamera(_battleCamera);
        marker->SetAlly(true);
    }
}

void UIPlayerHud::OnLateFrame() {
    _standUp->SetActive(NeedsStandUpHint());
    if (_standUp->activeSelf()) {
        // The text is compared first and set only when it differs, for example when the player
        // changes from keys to a pad.
        if (std::string how = StandUpHow(); how != _standUpHow->text()) {
            _standUpHow->SetText(std::move(how));
        }
    }
    // A view lower than the full screen means that the screen is split one above the other. Views
    // side by side at full height get no frame.
    _splitFrame->SetActive(worldCamera() && worldCamera()->viewport().height < 1);
}

bool UIPlayerHud::NeedsStandUpHint() const {
    constexpr int kHintFromCount = 3;
    constexpr float kHintFromSeconds = 2.5f;
    // The touch controls draw a finger that shows how.
    if (!_inputPlayer || !_followed || Configure::hideHud() || UITouchToStick::IsActiveFor(_cameraIndex)) {
        return false;
    }
    // All of these must hold, so a count of 3 after 2.4 seconds down still shows the hint, while a
    // count of 4 or a time of 2.5 seconds does not. Once the player has struggled, the hint has
    // done its work.
    return !_followed->isDead() && !_inputPlayer->hasStruggled() && _uiDamage->countDown() <= kHintFromCount &&
           _followed->downTime() < kHintFromSeconds;
}

std::string UIPlayerHud::StandUpHow() const {
    switch (HudUtil::DeviceOf(_cameraIndex)) {
        case HudUtil::Device::Keys:
            // Keys are asked for as player 0 whatever the camera index, and the two sideways keys
            // are named one by one. A pad is asked for by its own index and names its two sticks
            // as a whole.
            return Format(Localization::Get("HUD_STAND_UP_KEYS"), HudUtil::ButtonGlyph(eBUTTONS::LStickLeft, 0),
                          HudUtil::ButtonGlyph(eBUTTONS::LStickRight, 0));
        default:
            return Format(Localization::Get("HUD_STAND_UP_PAD"), HudUtil::ButtonGlyph(eBUTTONS::LStick, _cameraIndex),
                          HudUtil::ButtonGlyph(eBUTTONS::RStick, _cameraIndex));
    }
}

// The flag tells a real result from the time-up notice, which uses the same text but leaves the
// flag false.
bool UIPlayerHud::isWinLoseShowed() const { return winLose && _winLoseText->isActiveAndEnabled(); }

void UIPlayerHud::Clear() {
    winLose = false;
    _winLoseSign->object().SetActive(false);
}

// The word and the animation state are chosen separately, so a ring-out and a knockout can share
// the winning or losing look, and time-up can borrow that of a draw.
void UIPlayerHud::ShowResult(Key key, std::string_view state) {
    _winLoseSign->object().SetActive(true);
    _winLoseSign->Play(state, 0);
    _winLoseText->SetText(Localization::Get(key));
}

void UIPlayerHud::SetKO(eTEAM_ID team, bool ringout) {
    winLose = true;
    // A knockout without a winner ends here, before the victory count, so neither side gains one.
    if (team == eTEAM_ID::UNDEF) {
        ShowResult(Key::WORD_YOU_DRAW, "draw");
        return;
    }
    // The ring-out only changes the word. Whether it looks like a win or a loss depends on this
    // view's team, so two opposing views show the same word differently.
    ShowResult(ringout ? Key::WORD_RINGOUT : Key::WORD_K_O, team == teamId() ? "win" : "lose");
    AddVictory(team);
}

void UIPlayerHud::SetTimeup(bool /*win*/) {
    // Remembered so that a victory added later can switch the sign to its coloured state. The
    // result itself is not known yet, hence the cleared flag below.
    _timeup = true;
    winLose = false;
    ShowResult(Key::WORD_TIME_UP, "draw");
}

void UIPlayerHud::SetWinLose(eTEAM_ID team) {
    // The tint fits the text to the stage's brightness. A level that the dictionary does not know
    // leaves the tint as it was.
    if (const auto* stage = StageDictionary::Instance()->GetInfoByScene(SceneManager::LevelName())) {
        _winLoseText->SetTint(Color::white * stage->uiBrightness());
    }
    Log::Info("SetWinLose:{0}", team);
    winLose = true;

    // This comes before the team is looked at: such a campaign ends with the finish word in the
    // winning look whoever the team is, and no victory is counted.
    if (CampaignManager::isInfinit()) {
        ShowResult(Key::WORD_FINISH, "win");
    } else if (!IsSide(team)) {
        ShowResult(Key::WORD_YOU_DRAW, "draw");
    } else if (team == teamId()) {
        ShowResult(Key::WORD_YOU_WIN, "win");
        AddVictory(team);
    } else {
        ShowResult(Key::WORD_YOU_LOSE, "lose");
        MarkEnemyVictory(team);
    }
}

void UIPlayerHud::AddVictory(eTEAM_ID team) {
    const bool isOwn = team == teamId();
    if (isOwn) {
        _uiDamage->victory()->AddVictory();
    } else {
        MarkEnemyVictory(team);
    }
    // After a time-up the sign goes on to the coloured state for this view's win or loss. A team
    // that is no side leaves it alone.
    if (_timeup && IsSide(team)) {
        _winLoseSign->Play(isOwn ? "win_color" : "lose_color");
    }
}

void UIPlayerHud::MarkEnemyVictory(eTEAM_ID team) {
    for (const Ref<UIDamageOthers>& marker : enemiesDamage.elements()) {
        // Each marker that follows a body of that team counts the victory, so with two enemies
        // both counters go up. A fallen enemy's marker keeps its target and can be counted too.
        if (marker->targetBody() && marker->targetBody()->teamId() == team) {
            marker->victory()->AddVictory();
        }
    }
}

}  // namespace zentrox
