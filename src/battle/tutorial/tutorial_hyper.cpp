/*
 * Runs two lessons on hyper mode, each as one coroutine that sets a text and then waits, frame by
 * frame, for the player's body or skill to reach a state. The first fills the gauge itself by
 * raising the body's damage count, follows the player through hyper mode and the armour burst,
 * then repeats the burst from a third of the gauge. The second switches hyper mode on itself and
 * keeps it on while the player charges and fires the beam. Both use the body only after TutPrepare
 * is done and end by calling OnFinish.
 */
#include "battle/tutorial/tutorial_hyper.h"

#include "creatures/body/creature_body.h"
#include "creatures/body/hyper_mode.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "framework/localization/localization.h"
#include "gadgets/skills/skill_assault_armor.h"
#include "gadgets/skills/skill_kamehameha.h"
#include "input/pictures/pad_gui.h"
#include "touch/glyphs/button_strings.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox {

REGISTER_COMPONENT(TutorialHyper);
REGISTER_COMPONENT(TutorialHyperSkill);

namespace {

/// Damage that fills the gauge, and a third of it.
constexpr float kFullGauge = 50;
constexpr float kThirdGauge = 16.5f;
// Added per frame, not per second, so the filling time follows the frame rate. From zero, the full
// gauge takes 25 frames; the third takes 9 and ends at 18, the first step past 16.5.
constexpr float kDamagePerFrame = 2;
constexpr std::array kChargeButtons{eBUTTONS::RStickRight, eBUTTONS::LStickRight, eBUTTONS::LB, eBUTTONS::RB};
/// On the keyboard the mouse moves both arms, and the keys of the left stick walk.
constexpr std::array kChargeKeys{eBUTTONS::RStickRight, eBUTTONS::LB, eBUTTONS::RB};

std::string Words(std::string_view key) { return Localization::Get(key); }

/// Texts go to the top of the screen on touch, clear of the controls.
int TouchTop() { return UITouchToStick::isActive() ? 1 : 0; }

}  // namespace

Routine TutorialHyper::TutorialExec() {
    co_await TutPrepare();
    while (_myBody->damageCount() < kFullGauge) {
        _myBody->SetDamageCount(_myBody->damageCount() + kDamagePerFrame);
        co_await NextFrame();
    }
    // Read once, so the lesson keeps to one kind of instructions to its end even if the touch
    // controls change meanwhile. TouchTop asks again at each text.
    const bool touch = UITouchToStick::isActive();
    SetText(Words("TUT_HYPER_INTRO"), TouchTop());
    co_await ReadWait();
    if (touch) {
        SetText(Words("TUT_TOCUH_HYPER_INTRO2"), 1);
        SetPadVisible(true);
        SetButtonBlight(eBUTTONS::Back, BLINK_PETTERN::CONTINUOUS);
    } else {
        SetText(Format(Words("TUT_HYPER_INTRO2"), GetButtonString(eBUTTONS::Back)));
    }
    // No skip is taken here: the rest of the lesson needs hyper mode to have started.
    co_await Until([this] { return !_myBody || _myBody->isHyper(); });

    if (touch) {
        ClearButtonBlight();
    }
    SetText(Words("TUT_HYPER_DETAIL"), TouchTop());
    const Ref<SkillAssaultArmor> armour = _my->GetComponentInChildren<SkillAssaultArmor>(true);
    float held = 0;
    while (_myBody->isHyper()) {
        held += Time::delta();
        // A skip counts only after more than a second in hyper mode, so a press from the step
        // before cannot take the text away at once.
        if (held > 1 && skipInput()) {
            break;
        }
        co_await NextFrame();
    }
    // Reached when hyper mode has ended and also on a skip. The lesson sets off the burst itself,
    // if the creature has the skill.
    if (armour) {
        armour->InvokeSkill(1);
    }
    SetText(Words("TUT_HYPER_EXPL"), TouchTop());
    const Ref<HyperMode> hyper = _myBody->hyperMode();
    co_await Until([hyper] { return !hyper || hyper->state() == HyperMode::eSTATE::NORMAL; });
    for (int second = 0; second < 3; ++second) {
        co_await WaitForSec();
    }

    // The gauge has to start from zero again. With a count already past 16.5 the loop below would
    // not run, and the player would not see it fill to a third.
    _myBody->SetDamageCount(0);
    if (hyper) {
        hyper->Clear();
    }
    while (_myBody->damageCount() < kThirdGauge) {
        _myBody->SetDamageCount(_myBody->damageCount() + kDamagePerFrame);
        co_await NextFrame();
    }
    if (touch) {
        SetText(Words("TUT_TOUCH_HYPER_EXPL_HALF"), 1);
        // The words send the finger to the lit button, which the start of hyper mode put out.
        SetButtonBlight(eBUTTONS::Back, BLINK_PETTERN::CONTINUOUS);
    } else {
        SetText(Format(Words("TUT_HYPER_EXPL_HALF"), GetButtonString(eBUTTONS::Back)));
    }
    if (armour) {
        // The order matters: waiting for Default alone could end before the burst has begun.
        // Invoked shows that it started, and the return to Default that it is over.
        co_await Until([armour] { return !armour || armour->state() == eAssaultArmorState::Invoked; });
        co_await Until([armour] { return !armour || armour->state() == eAssaultArmorState::Default; });
    }
    co_await WaitForSec();
    co_await WaitForSec();
    OnFinish();
}

Routine TutorialHyperSkill::TutorialExec() {
    co_await TutPrepare();
    SetText(Words("TUT_HYPER_SKILL"));
    co_await ReadWait();

    const Ref<HyperMode> hyper = _myBody->hyperMode();
    if (hyper) {
        hyper->SetHyperMode(true);
    }
    const Ref<SkillKamehameha> beam = _myBody->GetComponentInChildren<SkillKamehameha>(true);
    if (!beam) {
        // A creature without the beam has nothing to learn here.
        OnFinish();
        co_return;
    }
    bool charged = false;
    // Called on every frame of the charge, so that hyper mode does not run out while the player is
    // still practising.
    auto keepHyper = [hyper] {
        if (hyper) {
            hyper->SetHyperMode(true);
        }
    };
    if (UITouchToStick::isActive()) {
        SetPadVisible(true);
        SetButtonBlight(eBUTTONS::Back, BLINK_PETTERN::CONTINUOUS);
        SetText(Words("TUT_TOCUH_SKILL"), 1);
        while (beam && beam->state() != eKamehamehaState::EMISSION) {
            if (beam->chargeRatio() >= 1 && !charged) {
                charged = true;
                SetText(Words("TUT_SKILL_CHARGED"), 1);
            } else if (beam->chargeRatio() < 1) {
                charged = false;
            }
            keepHyper();
            co_await NextFrame();
        }
        SetButtonBlight(eBUTTONS::Back, BLINK_PETTERN::CONTINUOUS);
    } else {
        // Keys are drawn as the other texts of the lessons draw them.
        const std::string charge = ButtonStrings::GetButtonGlyphsRemaped(Words("TUT_HYPER_KAMEHAME"));
        const std::string fire = Words("TUT_HYPER_HA");
        if (easyCtrl()) {
            SetButtonBlight(kChargeKeys, BLINK_PETTERN::CONTINUOUS);
        } else {
            SetButtonBlight(kChargeButtons, BLINK_PETTERN::CONTINUOUS);
        }
        SetText(charge);
        while (beam && beam->state() != eKamehamehaState::EMISSION) {
            // The flag makes each text appear once per crossing and not on every frame. For ratios
            // 0.4, 1, 1, 0.8 the firing words are set at the first 1, nothing happens at the
            // second, and 0.8 brings the charging words back.
            if (beam->chargeRatio() >= 1 && !charged) {
                charged = true;
                SetText(fire);
            } else if (beam->chargeRatio() < 1 && charged) {
                charged = false;
                SetText(charge);
            }
            keepHyper();
            co_await NextFrame();
        }
        SetText({});
        HidePadGui();
    }
    // Lets the shot play out before the lesson closes. Hyper mode is no longer renewed from here
    // on.
    co_await Until([beam] { return !beam || beam->state() == eKamehamehaState::NORMAL; });
    co_await WaitForSec();
    OnFinish();
}

}  // namespace zentrox
