#pragma once

#include "engine/scene/component.h"
#include "menus/widgets/util_ui.h"

namespace zentrox {

class BodyController;
class CreatureBody;
class Image;
class Text;
class UICountDown;
class UIHyperGauge;
class UIVictoryCounter;

/// How one creature is faring: its name, the damage that it has taken, its posture, and its count while it is down.
/// As it is, it serves the player's own creature.
class UIDamage : public Component {
public:
    Ref<CreatureBody> targetBody() const { return _body; }
    void SetTargetBody(Ref<CreatureBody> body);
    bool isVisible() const;
    virtual void SetVisible(bool visible);
    /// The number of the count, or 4 while there is none.
    int countDown() const;
    Ref<UIVictoryCounter> victory() const { return _victory; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override { ColorAsFriend(); }
    void OnFrame() override;
    void OnLateFrame() override;

    /// The creature has died, and its count has played out.
    virtual void OnFinished() {}
    void ColorAsFriend();

    Ref<Text> _name;
    Ref<SceneObject> _downMark;
    Ref<UIVictoryCounter> _victory;
    Ref<UIHyperGauge> _hyper;

    Ref<CreatureBody> _body;
    bool activeTarget = true;  ///< the posture is shown

private:
    /// A rise of the percentage, which makes it hop.
    struct ShakeInfo {
        int damage;
        float time;
    };

    static constexpr float SHAKE_TIME = 0.15f;

    void ShowDamage();
    void ShowCount();
    void ShowPosture(const BodyController& controller);
    void ShowStruggle(const BodyController& controller);
    void Shake();
    Routine Finish();

    Ref<Text> _text;
    /// These are optional.
    Ref<SceneObject> _plate;  ///< the art behind the figures
    Ref<Image> _portrait;
    Ref<UICountDown> _countDown;
    Ref<Image> _trunk;       ///< the posture gauge
    Ref<Transform> _trunk2;  ///< the struggle gauge

    UtilUI::IntText _intText;
    Vector2 _textPos;
    bool _hasShownDamage = false;
    std::vector<ShakeInfo> shakeInfo;
    float _prevShake = 0;  ///< the lift last applied, in percent
    float prevBodyTrunk = 0;
    bool isDead = false;
};

}  // namespace zentrox
