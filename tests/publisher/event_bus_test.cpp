/*
 * Exercises the event bus, the freeze of the game around an advert and the app's focus events, and
 * judges them by counted calls, logged lines and the time scale. A small component counts the
 * events that reach it and can run a callback from inside its handler, which is how a test changes
 * the subscriptions in the middle of a send. Subscriptions are matched by id, layer and handler,
 * so the same id lives independently in two layers.
 */
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "publisher/game_event_mgr.h"
#include "publisher/plx_app_state.h"
#include "tests/support/engine_fixture.h"

namespace zentrox::plexcore {
namespace {

using Layer = TEventLayer::LayerEnum;

/// Counts what it hears, and may leave or bring another listener as it hears.
class Listener : public Component {
public:
    void Hear(int32_t /*id*/, const std::vector<std::any>& /*parameters*/) {
        ++heard;
        if (onHear) {
            onHear();
        }
    }
    // Builds an equal handler on each call, from the object and the method, so a later Unsubscribe
    // or a repeated Subscribe matches an earlier one without anyone keeping the first.
    OnEvent listener() { return {this, &Listener::Hear}; }

    int heard = 0;
    // Empty unless a test sets it, and Hear checks for that, as calling an empty std::function
    // throws.
    std::function<void()> onHear;
};

REGISTER_COMPONENT(Listener);

class EventBusTest : public EngineTest {
protected:
    GameEventMgr& bus = GameEventMgr::Instance();
};

TEST_F(EventBusTest, IdsReachTheListenersOfTheirOwnLayerOnceEach) {
    const Ref<Listener> first = Make<Listener>();
    const Ref<Listener> second = Make<Listener>();
    EXPECT_TRUE(bus.Subscribe(65536, first->listener(), Layer::UI_EVT));
    // 65536 is the highest id the bus takes; one above it is refused here, logged once, and
    // refused again by the Send below.
    EXPECT_FALSE(bus.Subscribe(65537, first->listener(), Layer::UI_EVT));
    EXPECT_EQ(CountLogged("键值超出TEventLayer的极限范围:65537"), 1);
    EXPECT_FALSE(bus.Subscribe(65536, first->listener(), Layer::UI_EVT)) << "the same handler of the same object";
    EXPECT_EQ(CountLogged("Already Register Same Event:65536"), 1);
    EXPECT_TRUE(bus.Subscribe(65536, second->listener(), Layer::AUDIO_EVT));

    EXPECT_TRUE(bus.Send(65536, Layer::UI_EVT));
    EXPECT_EQ(first->heard, 1);
    EXPECT_EQ(second->heard, 0) << "another layer's list";
    EXPECT_FALSE(bus.Send(7, Layer::UI_EVT)) << "nobody listens";
    EXPECT_FALSE(bus.Send(65537, Layer::UI_EVT));

    bus.CleanUp(Layer::UI_EVT);
    EXPECT_FALSE(bus.Send(65536, Layer::UI_EVT)) << "the top of the range goes with its layer";
    EXPECT_TRUE(bus.Send(65536, Layer::AUDIO_EVT));
    bus.Unsubscribe(65536, second->listener(), Layer::AUDIO_EVT);
    bus.Unsubscribe(65536, second->listener(), Layer::AUDIO_EVT);
    // With its last handler gone the id is still known to the layer, so Send returns true, unlike
    // id 7, which was never subscribed. The count stays at the 1 from the send before the handler
    // left.
    EXPECT_TRUE(bus.Send(65536, Layer::AUDIO_EVT));
    EXPECT_EQ(second->heard, 1);
}

TEST_F(EventBusTest, AListenerThatLeavesDoesNotEndTheWalkAndOneThatComesBehindIsCalledInIt) {
    const Ref<Listener> leaving = Make<Listener>();
    const Ref<Listener> staying = Make<Listener>();
    const Ref<Listener> late = Make<Listener>();
    // The callbacks capture the locals by reference, so no listener keeps itself alive through a
    // Ref in its own callback.
    leaving->onHear = [&] { bus.Unsubscribe(1, leaving->listener(), Layer::GAMEPLAY_EVT); };
    staying->onHear = [&] { bus.Subscribe(1, late->listener(), Layer::GAMEPLAY_EVT); };
    bus.Subscribe(1, leaving->listener(), Layer::GAMEPLAY_EVT);
    bus.Subscribe(1, staying->listener(), Layer::GAMEPLAY_EVT);

    bus.Send(1, Layer::GAMEPLAY_EVT);
    EXPECT_EQ(leaving->heard, 1);
    EXPECT_EQ(staying->heard, 1);
    EXPECT_EQ(late->heard, 1);
    bus.Send(1, Layer::GAMEPLAY_EVT);
    EXPECT_EQ(leaving->heard, 1);
    // In the second send the staying listener subscribes the late one again; that is refused as a
    // duplicate, so the late one hears 1 + 1 = 2 events and not 3.
    EXPECT_EQ(late->heard, 2);
}

TEST_F(EventBusTest, TheAdvertFreezeRestoresTheTimeScaleInForceAndSilencesTheSound) {
    // The list holds the speaker's own source and a null entry, which the pause has to pass over.
    const Ref<SceneObject> speaker =
        Spawn(R"({"components": {"AudioSource": {}, "SoundPauseComponents": {"CAudiosources": [".", null]}}})");
    const Ref<AudioSource> source = speaker->GetComponent<AudioSource>();
    source->SetPitch(0.8f);
    Time::SetScale(0.1f);
    RunFrames(1);

    PlexcoreSystem::SetGamePauseActive(true);
    // The second freeze finds the scale already at 0. If it kept that as the scale to restore, the
    // release would leave time standing still.
    PlexcoreSystem::SetGamePauseActive(true);
    RunFrames(1);
    EXPECT_TRUE(PlexcoreSystem::IsGamePause());
    EXPECT_EQ(Time::scale(), 0);
    EXPECT_EQ(source->pitch(), 0);
    PlexcoreSystem::SetGamePauseActive(false);
    EXPECT_FALSE(PlexcoreSystem::IsGamePause());
    EXPECT_FLOAT_EQ(Time::scale(), 0.1f) << "the scale before the first freeze";
    EXPECT_EQ(CountLogged("SoundPauseEvents::SEND_GAME_PAUSE"), 2);
    EXPECT_EQ(CountLogged("SoundPauseEvents::SEND_GAME_LIVE"), 1);
    // The sound comes back at pitch 1, not at the 0.8 set above, while the time scale returns to
    // its own earlier value.
    EXPECT_EQ(source->pitch(), 1);
}

TEST_F(EventBusTest, OnlyFocusChangesWhilePausedReachTheApp) {
    const Ref<PlxAppState> state = PlxAppState::Instance();
    int background = 0;
    int foreground = 0;
    state->BindEvent_OnGameInBackgroud([&] { ++background; }, "test");
    state->BindEvent_OnGameIsFocused([&] { ++foreground; }, "test");

    state->OnApplicationFocus(false);
    state->OnApplicationFocus(true);
    EXPECT_EQ(background + foreground, 0) << "not paused";
    Application::SetPaused(true);
    EXPECT_EQ(background, 1);
    Application::SetPaused(false);
    EXPECT_EQ(foreground, 1);
    // Both handlers were bound under the one tag, so a single call removes them. They refer to
    // counters on this test's stack and must not outlive it.
    state->UnBindEvent("test");
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(background + foreground, 2);
}

}  // namespace
}  // namespace zentrox::plexcore
