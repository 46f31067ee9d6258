#pragma once

#include <set>
#include <vector>

#include "engine/scene/component.h"
#include "input/buttons.h"

namespace zentrox {

class Image;
class Text;
class UiGroup;

/// Words beside a part of the HUD that say what it shows, or which button works it. A player reads each note for a
/// few seconds of fighting, the first time that its part shows in the run.
class UIHudNote : public Component {
public:
    void SetPlayer(int player) { _player = player; }
    /// Words with a placeholder show the glyph of this button, on the device that the player uses.
    void SetButton(eBUTTONS button) { _button = button; }
    bool isRead() const;
    /// As at the start of a run.
    static void ForgetAll() { _read.clear(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    static constexpr float kFadeSeconds = 0.3f;

    void ShowWords();
    /// The markers over other creatures keep clear of the words while they show.
    void KeepMarkersClear(bool kept);

    bool IsWatchedShown() const;
    /// Notes that would cover each other, as they do in a short view of a split screen, show in turn.
    bool TakesTurn();
    void EndTurn();

    std::string _key;
    float _seconds = 5;
    Ref<Text> _text;
    Ref<UiGroup> _group;
    Ref<Image> _watch;  ///< optional: the note waits until this gauge shows and has filled to `_least`
    float _least = 0;
    bool _touchToo = true;  ///< off where the touch controls have a sign of their own

    eBUTTONS _button = eBUTTONS::Num;
    int _player = 0;
    /// Canvas units that it moves by on a 4:3 screen, where the gadget in a hand rises beside the player's card.
    Vector2 _narrowOffset;
    float _shownFor = 0;  ///< seconds of fighting
    bool _keepsMarkersClear = false;

    static inline std::set<std::pair<std::string, int>> _read;  ///< by key and player
    static inline std::vector<const UIHudNote*> _shown;         ///< of every player, while they show
};

}  // namespace zentrox
