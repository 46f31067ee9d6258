#include "engine/ui/ui_inspection.h"

#include <ranges>

#include "engine/core/text.h"
#include "engine/ui/controls/control.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_stack.h"

namespace zentrox {
namespace {

constexpr float kLeastOpacity = 0.25f;

struct ShownText {
    Ref<Text> text;
    std::string words;
    Rect bounds;  ///< pixels of the view
    UiElement element;
    Rect view;

    Rect visiblePart() const { return Overlap(bounds, element.clip); }
};

Rect WorldBoundsOf(const Text& text) {
    const Rect local = text.textBounds();
    const Vector3 a = text.transform().PointToWorld({local.x, local.y, 0});
    const Vector3 b = text.transform().PointToWorld({local.max().x, local.max().y, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::vector<ShownText> ShownTexts() {
    std::vector<ShownText> texts;
    for (const UiSheet& sheet : StackCanvases()) {
        for (const UiElement& element : sheet.elements) {
            for (const Ref<Text>& text : RunningComponents<Text>(element.rect->object())) {
                ShownText shown{text, ReplaceAll(text->seenText(), "\n", " "), WorldBoundsOf(*text), element,
                                sheet.view};
                const bool isInSight = shown.visiblePart().width > 0 && shown.visiblePart().height > 0;
                if (isInSight && element.opacity * text->color().a >= kLeastOpacity) {
                    texts.push_back(std::move(shown));
                }
            }
        }
    }
    return texts;
}

/// Whether the graphic paints the whole of its rectangle: a picture such as a stage's or a camera's, or a plain fill.
/// Frames, cursors and marks are drawn from sprites, and leave what they frame in sight.
bool PaintsItsRectangle(const Graphic& graphic, float opacity) {
    constexpr float kHidingOpacity = 0.5f;
    if (graphic.color().a * opacity < kHidingOpacity) {
        return false;
    }
    if (const auto* picture = dynamic_cast<const RawImage*>(&graphic)) {
        return static_cast<bool>(picture->texture());
    }
    const auto* image = dynamic_cast<const Image*>(&graphic);
    return image && !image->sprite();
}

/// A picture of the control's own canvas drawn after the text over the whole of it hides it from a player, though
/// pointers may pass through the picture to the control below. The control's own pictures are part of it; other
/// canvases, such as a fade between scenes, are judged by what they let the pointer reach.
bool IsDrawnOver(const ShownText& shown, const Transform& owner) {
    const Rect text = shown.visiblePart();
    for (const UiSheet& sheet : StackCanvases()) {
        const auto own = std::ranges::find(sheet.elements, shown.element.rect, &UiElement::rect);
        if (own == sheet.elements.end() || !sheet.isOnScreen) {
            continue;
        }
        for (const UiElement& element : std::ranges::subrange(std::next(own), sheet.elements.end())) {
            const Rect cover = Overlap(element.rect->worldBounds(), element.clip);
            const bool coversText = cover.Contains(text.min()) && cover.Contains(text.max() - Vector2{1, 1});
            if (coversText && !element.rect->transform().IsUnder(owner) &&
                std::ranges::any_of(RunningComponents<Graphic>(element.rect->object()),
                                    [&](const Ref<Graphic>& g) { return PaintsItsRectangle(*g, element.opacity); })) {
                return true;
            }
        }
        return false;
    }
    return false;
}

std::optional<Vector2> TapPointOf(const ShownText& shown) {
    const Ref<Control> control = shown.text->GetComponentInParent<Control>();
    if (!shown.element.takesPointer || (control && !(control->enabled() && control->IsInteractable()))) {
        return std::nullopt;
    }
    const Vector2 point = shown.view.min() + shown.visiblePart().center();
    const std::vector<Ref<SceneObject>> hit = UiEvents::ObjectsAt(point);
    const bool isCovered = !hit.empty() && !shown.text->transform().IsUnder(hit.front()->transform());
    const Transform& owner = control ? control->transform() : shown.text->transform();
    return isCovered || IsDrawnOver(shown, owner) ? std::nullopt : std::optional(point);
}

bool RunsOffView(const ShownText& shown) {
    constexpr float kBlankShare = 0.2f;  // of a text's height is the space above and below its letters
    const Rect view = RectAt({}, shown.view.size());
    const bool isMasked = shown.element.clip != view;
    const Vector2 lost = shown.bounds.size() - shown.visiblePart().size();
    return !isMasked && (lost.x > 1 || lost.y > shown.bounds.height * kBlankShare);
}

}  // namespace

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> texts;
    for (ShownText& shown : ShownTexts()) {
        texts.push_back(std::move(shown.words));
    }
    return texts;
}

bool IsTextVisible(std::string_view words) {
    return std::ranges::any_of(VisibleTexts(),
                               [words](const std::string& text) { return text.find(words) != text.npos; });
}

std::optional<Vector2> FindTapPoint(std::string_view words) {
    std::vector<ShownText> texts = ShownTexts();
    std::erase_if(texts, [words](const ShownText& shown) { return shown.words.find(words) == std::string::npos; });

    // Only the best kind of match is tried, so that a locked button is waited for and a heading is not tapped instead.
    const auto rank = [words](const ShownText& shown) {
        return std::pair(static_cast<bool>(shown.text->GetComponentInParent<PointerListener>()), shown.words == words);
    };
    std::ranges::stable_sort(texts, {}, rank);
    for (const ShownText& shown : texts | std::views::reverse) {
        if (const std::optional<Vector2> point = TapPointOf(shown); point && rank(shown) == rank(texts.back())) {
            return point;
        }
    }
    return std::nullopt;
}

std::vector<std::string> FindTextFaults() {
    std::vector<std::string> faults;
    for (const ShownText& shown : ShownTexts()) {
        const auto report = [&](std::string_view fault) {
            faults.push_back(Format("{0}: \"{1}\" {2}", shown.text->object().path(), shown.words, fault));
        };
        if (shown.text->isClipped()) {
            report("does not fit its rectangle");
        }
        if (RunsOffView(shown)) {
            report("runs off the screen");
        }
        for (const std::string& glyph : shown.text->MissingGlyphs()) {
            report(Format("lacks the glyph \"{0}\"", glyph));
        }
    }
    return faults;
}

}  // namespace zentrox
