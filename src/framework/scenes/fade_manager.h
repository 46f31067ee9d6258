#pragma once

#include "engine/core/math/color.h"
#include "framework/singletons/singleton_behaviour_dont_destroy.h"

namespace zentrox {

class Image;
class UiGroup;

/// The cover that hides the screen during a scene change. Its fades count frames, sixty to the second.
class FadeManager : public SingletonBehaviourDontDestroy<FadeManager> {
public:
    /// Fades from the last target to a new opacity; with no time it jumps.
    void Set(float targetAlpha, float seconds);
    void SetAlpha(float alpha) { Set(alpha, 0); }

    /// While any holder is alive the cover is opaque, and the fade stands still.
    void AddFadeCount(Ref<Component> holder) { fadeExtendCount.push_back(holder); }
    void RemoveFadeCount(Ref<Component> holder);

    float opacity() const;
    float ratio() const { return _ratio; }
    bool is_fadeEnd() const { return _ratio >= 1; }
    bool is_fading() const { return _delta != 0 && _ratio < 1; }
    bool is_fadedOut() const { return is_fadeEnd() && m_targetAlpha > 0; }

    Color fadeColor() const;
    void SetFadeColor(Color color);
    /// Lets what lies on the cover take pointers.
    void SetInteractable(bool interactable);

protected:
    void ListFields(FieldList& fields) override;
    void Initialize() override;
    void OnLateFrame() override;

private:
    Ref<UiGroup> _canvas;
    Ref<Image> _image;

    float m_targetAlpha = 0;
    float m_prevAlpha = 0;
    float _delta = 0;  ///< of the ratio, in each frame
    float _ratio = 0;
    std::vector<Ref<Component>> fadeExtendCount;
};

}  // namespace zentrox
