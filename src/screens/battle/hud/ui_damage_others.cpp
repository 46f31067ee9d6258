#include "screens/battle/hud/ui_damage_others.h"

#include "battle/cameras/battle_camera.h"
#include "creatures/arms/arm_controller.h"
#include "creatures/body/creature_body.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "menus/widgets/ui_configurations.h"
#include "screens/battle/hud/hud_util.h"
#include "screens/battle/hud/ui_gauge.h"
#include "screens/battle/hud/ui_hyper_gauge.h"
#include "screens/battle/hud/ui_idle_gadgets.h"
#include "screens/battle/hud/ui_victory_counter.h"
#include "screens/battle/ui_player_hud.h"

namespace zentrox {

REGISTER_COMPONENT(UIDamageOthers);

void UIDamageOthers::ListFields(FieldList& fields) {
    UIDamage::ListFields(fields);
    fields.Add("_canvass", _canvass);
    fields.Add("_targetBg", _targetBg);
    fields.Add("_staminaGauge", _staminaGauge);
    fields.Add("_staminaSlider", _staminaSlider);
    fields.Add("_footprint", _footprint);
}

void UIDamageOthers::OnStart() {
    for (const Ref<Image>& gauge : _staminaGauge) {
        gauge->SetColor(UIConfigurations::Instance()->GetStaminaGaugeColor(1));
    }
}

void UIDamageOthers::SetVisible(bool visible) {
    UIDamage::SetVisible(visible);
    if (!visible) {
        _downMark->SetActive(false);
        _targetBg->object().SetActive(false);
        _name->object().SetActive(false);
        for (const Ref<UIGauge>& gauge : _staminaSlider) {
            gauge->object().SetActive(false);
        }
    }
}

void UIDamageOthers::SetAlly(bool ally) {
    if (std::exchange(_isAlly, ally) != ally && ally) {
        ColorAsFriend();
        _victory->object().SetActive(false);
    }
}

void UIDamageOthers::OnFinished() {
    if (!_isAlly) {
        object().SetActive(false);
    }
}

namespace {

std::vector<Ref<UiRect>>& KeptClear() {
    static std::vector<Ref<UiRect>> areas;
    return areas;
}

}  // namespace

void UIDamageOthers::KeepClearOf(Ref<UiRect> area, bool kept) {
    std::vector<Ref<UiRect>>& areas = KeptClear();
    std::erase_if(areas, [&](const Ref<UiRect>& each) { return !each || each == area; });
    if (kept) {
        areas.push_back(area);
    }
}

// A kept area lies on a canvas of the whole screen, whose world is the screen's pixels, or on the markers' own canvas,
// whose world is the pixels of this camera's view.
std::vector<Rect> UIDamageOthers::KeptAreas(const Transform& layer, const Canvas& canvas,
                                            std::span<const Ref<UiRect>> also, const UiRect* own) {
    const Rect view = canvas.view();
    std::vector<Ref<UiRect>> areas = KeptClear();
    areas.insert(areas.end(), also.begin(), also.end());
    std::vector<Rect> kept;
    for (const Ref<UiRect>& area : areas) {
        const Ref<Canvas> home = area ? area->GetComponentInParent<Canvas>() : nullptr;
        // Another view's HUD has nothing to do with these markers.
        const bool isOfThisView = home && (!home->camera() || home->camera() == canvas.camera());
        if (!isOfThisView || !home->isActiveAndEnabled() || !area->object().activeInHierarchy() || area.get() == own) {
            continue;
        }
        const Rect rect = area->rect();
        const Vector3 viewCorner = home->camera() ? Vector3::zero : Vector3{view.x, view.y, 0};
        const auto place = [&](Vector2 corner) {
            return layer.PointToLocal(area->transform().PointToWorld({corner.x, corner.y, 0}) - viewCorner);
        };
        const Vector3 low = place(rect.min());
        const Vector3 high = place(rect.max());
        kept.push_back(
            {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)});
    }
    return kept;
}

// Rectangles that only touch, or overlap by a rounding error, are clear of each other.
bool UIDamageOthers::Overlaps(Rect a, Rect b) {
    constexpr float kTouching = 0.5f;  // canvas units
    return std::min(a.max().x, b.max().x) - std::max(a.x, b.x) > kTouching &&
           std::min(a.max().y, b.max().y) - std::max(a.y, b.y) > kTouching;
}

// Up past them, down or sideways towards the middle, whichever is the shortest way that stays in the room: a marker in
// the column of controls at the side of the view may find no room above or below. Where none stays in the room, it
// takes the nearest place that clears them all, and where there is none either, it stays where it is rather than be
// pushed back onto them at the edge or sent across the view.
Vector2 UIDamageOthers::Clearance(Rect own, const std::vector<Rect>& placed, Rect room, bool sidewaysOnly) {
    const auto clearTowards = [&](Vector2 direction) {
        Rect moved = own;
        // Each pass clears it of at least one of them for good.
        bool isCovering = true;
        for (size_t pass = 0; isCovering && pass <= placed.size(); ++pass) {
            isCovering = false;
            for (const Rect& other : placed) {
                if (!Overlaps(moved, other)) {
                    continue;
                }
                if (direction.y != 0) {
                    moved.y = direction.y > 0 ? other.y + other.height : other.y - moved.height;
                } else {
                    moved.x = direction.x > 0 ? other.x + other.width : other.x - moved.width;
                }
                isCovering = true;
            }
        }
        return Vector2{moved.x - own.x, moved.y - own.y};
    };
    const auto fits = [&](Vector2 move) {
        constexpr float kTolerance = 0.5f;
        return own.x + move.x >= room.x - kTolerance && own.max().x + move.x <= room.max().x + kTolerance &&
               own.y + move.y >= room.y - kTolerance && own.max().y + move.y <= room.max().y + kTolerance;
    };
    const float inwards = own.x + own.width / 2 > room.x + room.width / 2 ? -1.0f : 1.0f;
    std::optional<Vector2> shortest;
    for (const Vector2 direction : {Vector2{0, 1}, Vector2{0, -1}, Vector2{inwards, 0}}) {
        if (sidewaysOnly && direction.y != 0) {
            continue;
        }
        const Vector2 move = clearTowards(direction);
        if (fits(move) && (!shortest || move.magnitude() < shortest->magnitude())) {
            shortest = move;
        }
    }
    if (!shortest) {
        shortest = NearestClearPlace(own, placed, room, sidewaysOnly);
    }
    return shortest.value_or(Vector2::zero);
}

// A place that clears all of them lies beside, above or below one of them, or at an edge of the room, on each axis.
std::optional<Vector2> UIDamageOthers::NearestClearPlace(Rect own, const std::vector<Rect>& placed, Rect room,
                                                         bool sidewaysOnly) {
    std::vector<float> xs{own.x, room.x, room.max().x - own.width};
    std::vector<float> ys{own.y};
    if (!sidewaysOnly) {
        ys.insert(ys.end(), {room.y, room.max().y - own.height});
    }
    for (const Rect& other : placed) {
        xs.insert(xs.end(), {other.x - own.width, other.max().x});
        if (!sidewaysOnly) {
            ys.insert(ys.end(), {other.y - own.height, other.max().y});
        }
    }
    const auto isClear = [&](Rect moved) {
        constexpr float kTolerance = 0.5f;
        const bool isInRoom = moved.x >= room.x - kTolerance && moved.max().x <= room.max().x + kTolerance &&
                              moved.y >= room.y - kTolerance && moved.max().y <= room.max().y + kTolerance;
        return isInRoom && std::ranges::none_of(placed, [&](Rect other) { return Overlaps(moved, other); });
    };
    std::optional<Vector2> nearest;
    for (const float x : xs) {
        for (const float y : ys) {
            const Vector2 move{x - own.x, y - own.y};
            if ((!nearest || move.magnitude() < nearest->magnitude()) && isClear({x, y, own.width, own.height})) {
                nearest = move;
            }
        }
    }
    return nearest;
}

void UIDamageOthers::OnLateFrame() {
    if (!_body) {
        SetVisible(false);
        object().SetActive(false);
        return;
    }
    if (!_body->isActiveAndEnabled() || _body->HasBodyFlag(CreatureBody::BodyFlags::HideDamage)) {
        SetVisible(false);
        return;
    }

    UIDamage::OnLateFrame();
    if (isVisible()) {
        ShowHighlight();
    }
    ShowStamina(0);
    ShowStamina(1);
    Place();
}

void UIDamageOthers::ShowHighlight() {
    activeTarget = activeOverride || (battleCamera && battleCamera->targetBody() == _body);
    _targetBg->object().SetActive(activeTarget);
    _victory->object().SetActive(activeTarget);
    _hyper->object().SetActive(activeTarget || _isAlly);
}

void UIDamageOthers::ShowStamina(int arm) {
    const Ref<ArmController> arms = _body->armController();
    const bool isShown = arms && _targetBg->object().activeSelf();
    _staminaSlider[arm]->object().SetActive(isShown);
    if (!isShown) {
        return;
    }
    const float stamina = arms->GetArmStamina(arm);
    if (_staminaSlider[arm]->Set(stamina, arms->GetArmPhysics(arm)->isStaminaDamaged())) {
        _staminaGauge[arm]->SetColor(UIConfigurations::Instance()->GetStaminaGaugeColor(stamina));
    }
}

void UIDamageOthers::Place() {
    if (battleCamera || btCamera) {
        const Vector3 above =
            _body->centerPos() + Vector3::up * (_body->bodyRadius() * std::sqrt(_body->scaleSize()) / 2);
        Vector3 position = battleCamera ? HudUtil::Project(above, *battleCamera, *_canvass, true).position
                                        : HudUtil::Project(above, *btCamera, *_canvass, true).position;
        // Kept inside the view first, since that may move it onto what it must keep clear of.
        HudUtil::PlaceInside(transform(), position, *_canvass);
        position = transform().localPosition();
        const Vector2 clearance = ClearanceFrom(position);
        position += Vector3{clearance.x, clearance.y, 0};
        HudUtil::PlaceInside(transform(), position, *_canvass);
        _placedFrame = Time::frameCount();
    }
}

/// How far it must move to keep clear of the markers that were placed before it in this frame, of those of loose
/// gadgets, and of the kept areas.
void UIDamageOthers::MoveClearOfTheOthers(UiRect& area, Vector2 offset, Vector2& clearance, bool sidewaysOnly) {
    const Ref<Canvas> canvas = area.GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    Rect own = area.rect();
    own.x += area.transform().localPosition().x - clearance.x;
    own.y += area.transform().localPosition().y - clearance.y;
    const Transform& layer = *area.transform().parent();
    const Rect room = UiRect::Of(layer.object()).rect();
    const Vector2 moved = Clearance(own, KeptAreas(layer, *canvas, {}, &area), room, sidewaysOnly);
    if (moved != clearance) {
        clearance = moved;
        area.SetOffset(offset + clearance);
    }
}

Vector2 UIDamageOthers::ClearanceFrom(Vector3 position) const {
    const auto at = [](Rect footprint, Vector3 place) {
        return Rect{footprint.x + place.x, footprint.y + place.y, footprint.width, footprint.height};
    };
    const Transform& markers = *transform().parent();
    const Ref<UIPlayerHud> hud = GetComponentInParent<UIPlayerHud>();
    const Ref<UIIdleGadgets> looseGadgets = hud ? hud->looseGadgets() : nullptr;
    std::vector<Rect> placed =
        KeptAreas(markers, *_canvass, looseGadgets ? looseGadgets->shownMarkers() : std::vector<Ref<UiRect>>{});
    for (int index = 0; index < markers.childCount(); ++index) {
        const Ref<UIDamageOthers> other = markers.child(index).object().GetComponent<UIDamageOthers>();
        if (other && other != this && other->isActiveAndEnabled() && other->_placedFrame == Time::frameCount()) {
            placed.push_back(at(other->_footprint, other->transform().localPosition()));
        }
    }
    // The whole of it must stay in the view, where only its footprint is kept clear.
    const Rect room = UiRect::Of(_canvass->object()).rect();
    const Rect whole = UiRect::Of(object()).rect();
    const Vector2 low{std::max(0.0f, _footprint.x - whole.x), std::max(0.0f, _footprint.y - whole.y)};
    const Vector2 high{std::max(0.0f, whole.max().x - _footprint.max().x),
                       std::max(0.0f, whole.max().y - _footprint.max().y)};
    const Rect footprintRoom{room.x + low.x, room.y + low.y, room.width - low.x - high.x, room.height - low.y - high.y};
    return Clearance(at(_footprint, position), placed, footprintRoom);
}

}  // namespace zentrox
