#pragma once

#include <span>
#include <vector>

#include "engine/core/math/curve.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace zentrox {

class Animator;
class ArmController;
class CreatureBody;
class Gadget;
class Image;
class UIAmmo;
class UIGauge;
class UiRect;

/// The two arms of the player's creature: the stamina of each, and what it holds. Hand 0 is the left one.
class UIPlayerStamina : public Component {
public:
    void Set(const CreatureBody& creature);
    void SetAmmo(int hand, int count, bool reloading);
    void SetAmmoSprite(int hand, const Sprite& sprite);
    /// The place of a hand's gadget, from the middle of the canvas. The right one's parent is mirrored.
    Ref<Transform> equipment(int hand) const;
    /// What lies at the edges of the view: the bars and the badges of the arms.
    std::span<const Ref<UiRect>> edges() const { return _edges; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnFrame() override;

private:
    struct Hand {
        void ListFields(FieldList& fields);

        Ref<UIGauge> _staminaSlider;
        Ref<Image> _staminaGauge;  ///< the slider's bar
        Ref<Animator> _equipment;  ///< holds the icon, the energy and the rounds
        Ref<Image> _icon;
        Ref<Image> _energyGauge;
        Ref<UIAmmo> _ammo;

        Ref<Gadget> gadget;
        bool showsGadget = false;
    };

    void ShowStamina(int hand);
    void ShowGadget(int hand, Ref<Gadget> gadget);
    /// The markers over other creatures keep clear of a gadget that a hand shows.
    static void SetShowsGadget(Hand& widgets, bool shows);
    void ShowEnergy(const Hand& widgets, const Gadget& gadget) const;

    Gradient _gaugeColor;  ///< from rested to spent
    std::array<Hand, 2> _hands;

    std::vector<Ref<UiRect>> _edges;
    Ref<ArmController> _armController;
    Color _enegyGaugeColor;
};

}  // namespace zentrox
