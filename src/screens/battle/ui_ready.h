#pragma once

#include <functional>

#include "engine/core/event.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Animator;
class Canvas;
class Text;
class UIWarning;

/// Announces a round, holds it in slow motion until everybody is ready, and starts it. Its object is active only while
/// it has something to say.
class UIReady : public SingletonBehaviour<UIReady> {
public:
    /// Runs by itself for the first round of a scene.
    void ShowReady();
    /// Announces a wave of enemies, without holding the fight.
    void ShowWave(int count);
    bool isShown() const { return _isShown; }

    Event<> onShowEnd;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static Routine DerayPlay(float sec, std::function<void()> act);

    Routine StartSequence();
    Routine WaveSequence(int count);
    void Announce();
    Routine HoldFight();
    void Close();

    Ref<Text> _text;
    Ref<UIWarning> _uiWarnning;

    Ref<Animator> _animator;
    bool _isShown = false;
};

/// Draws a canvas with the first player's camera. On a split screen it leaves the canvas over all the views.
class SetCanvasToPlayerCamera : public Component {
public:
    void SetCanvas(Ref<Canvas> canvas) { _canvas = canvas; }

protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    Ref<Canvas> _canvas;
};

}  // namespace zentrox
