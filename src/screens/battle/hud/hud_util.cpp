#include "screens/battle/hud/hud_util.h"

#include "battle/cameras/battle_camera.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "input/control_manager.h"
#include "input/settings/ui_control_remapping.h"
#include "menus/widgets/util_ui.h"
#include "touch/glyphs/button_strings.h"
#include "touch/glyphs/platform_sprite_manager.h"
#include "touch/ui_touch_to_stick.h"

namespace zentrox::HudUtil {

namespace {

Spot AtViewportPoint(Vector3 viewport, const Canvas& canvas, bool clamp) {
    Spot spot{.depth = viewport.z};
    UtilUI::CalcLocalPos(viewport, canvas, clamp, spot.position, spot.isClamped);
    return spot;
}

}  // namespace

Spot Project(Vector3 point, const IBattleCamera& camera, const Canvas& canvas, bool clamp) {
    return AtViewportPoint(camera.WorldToViewportPoint(point), canvas, clamp);
}

Spot Project(Vector3 point, const Camera& camera, const Canvas& canvas, bool clamp) {
    return AtViewportPoint(camera.WorldToViewportPoint(point), canvas, clamp);
}

void PlaceInside(Transform& widget, Vector3 position, const Canvas& canvas) {
    const Rect room = UiRect::Of(canvas.object()).rect();
    const Rect own = UiRect::Of(widget.object()).rect();
    position.x = Clamp(position.x, room.x - own.x, room.x + room.width - own.x - own.width);
    position.y = Clamp(position.y, room.y - own.y, room.y + room.height - own.y - own.height);
    widget.SetLocalPosition(position);
}

void FadeIn(UiGroup& group) {
    constexpr float kOpacityPerFrame = 0.3f;
    group.SetOpacity(group.opacity() + kOpacityPerFrame);
}

void PopIn(UiGroup& group) {
    FadeIn(group);
    group.transform().SetLocalScale(Vector3::one * (2 - group.opacity()));
}

void ShowButton(Image& image, eBUTTONS button, int player) {
    const Ref<PlatformSpriteManager> pictures = PlatformSpriteManager::Instance();
    const bool mayUseKeyboard = player == 0;
    image.SetSprite(pictures ? pictures->GetButton(button, mayUseKeyboard, player) : Sprite{});
    image.SetEnabled(static_cast<bool>(image.sprite()));
}

Device DeviceOf(int player) {
    if (UITouchToStick::IsActiveFor(player)) {
        return Device::Touch;
    }
    return ControlManager::IsEasyControl(player) ? Device::Keys : Device::Pad;
}

std::string ButtonGlyph(eBUTTONS button, int player) {
    if (DeviceOf(player) == Device::Keys) {
        return ButtonStrings::GetButtonGlyph(button);
    }
    return ButtonStrings::GetTMPTag(UIControlRemapping::RemapButton(button, player));
}

}  // namespace zentrox::HudUtil
