/*
 * Drives the opacity of the cover: Set stores a start, a target and a step, and OnLateFrame moves
 * the ratio by that step and hands the opacity to the canvas. Holders override this with full
 * opacity and freeze the ratio, so a fade under way still counts as fading for those who wait on
 * it.
 */
#include "framework/scenes/fade_manager.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"

namespace zentrox {
namespace {

constexpr int kSortingOrder = 3;

}  // namespace

REGISTER_COMPONENT(FadeManager);

void FadeManager::ListFields(FieldList& fields) {
    fields.Add("_canvas", _canvas);
    fields.Add("_image", _image);
}

void FadeManager::Initialize() {
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) {
        canvas->SetSortingOrder(kSortingOrder);
    }
}

void FadeManager::Set(float targetAlpha, float seconds) {
    // The start is the last target, even if that was not reached yet. Half a second gives a step
    // of (1/60) / 0.5 = 1/30, thus 30 frames.
    m_prevAlpha = std::exchange(m_targetAlpha, targetAlpha);
    _ratio = seconds > 0 ? 0 : 1;
    _delta = seconds > 0 ? Time::kFrameSeconds / seconds : 0;
}

void FadeManager::RemoveFadeCount(Ref<Component> holder) {
    // Takes out one entry, so a holder added twice must be removed twice.
    if (const auto found = std::ranges::find(fadeExtendCount, holder); found != fadeExtendCount.end()) {
        fadeExtendCount.erase(found);
    }
}

float FadeManager::opacity() const { return fadeExtendCount.empty() ? Lerp(m_prevAlpha, m_targetAlpha, _ratio) : 1; }

void FadeManager::OnLateFrame() {
    if (!fadeExtendCount.empty()) {
        // Destroyed holders drop out here, so one that did not remove itself cannot keep the
        // screen covered.
        std::erase(fadeExtendCount, nullptr);
    } else if (_ratio < 1) {
        // Rounding must not add a frame to the fade.
        constexpr float kRounding = 1e-4f;
        _ratio = _ratio + _delta > 1 - kRounding ? 1 : _ratio + _delta;
    } else {
        _delta = 0;
    }

    _canvas->SetOpacity(opacity());
    _canvas->object().SetActive(opacity() > 0);
}

Color FadeManager::fadeColor() const { return _image->color(); }

void FadeManager::SetFadeColor(Color color) { _image->SetColor(color); }

void FadeManager::SetInteractable(bool interactable) {
    _canvas->SetInteractable(interactable);
    _canvas->SetBlocksPointer(interactable);
}

}  // namespace zentrox
