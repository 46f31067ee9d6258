#pragma once

#include <string>

#include "engine/scene/component.h"

namespace zentrox {

class RawImage;
class TextLocalizerBase;
class UiGroup;

/// The page of advice that lies on the cover while the next scene loads, and waits to be dismissed.
class TipsPage : public Component {
public:
    void Hide();
    /// Fills the page, still unseen. It stays hidden when no tip has that id.
    Routine Prepare(int tipsId);
    bool hasTip() const { return _hasTip; }

    /// Shown over the next page that is filled, and on that page only.
    static void AnnounceDone(std::string words);

    Routine FadeIn();
    Routine WaitForPlayer();
    Routine FadeOutTips(float seconds);
    /// The action of the page's button.
    bool isWaiting() const { return _tipsWait; }
    void TipsDone() { _tipsWait = false; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    void SetTipsTextActive(bool active);
    void SetInteractable(bool interactable);

    Ref<UiGroup> _tipsGroup;
    Ref<RawImage> _tipsImage;
    Ref<TextLocalizerBase> _tipsText;  ///< its parent is shown and hidden as a whole
    Ref<SceneObject> _tipsButton;

    bool _hasTip = false;
    bool _tipsWait = false;
};

}  // namespace zentrox
