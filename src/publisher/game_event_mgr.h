#pragma once

#include <any>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/enum.h"
#include "publisher/singletons.h"

namespace zentrox::plexcore {

/// A layer of the bus holds its own range of event ids.
struct TEventLayer {
    MEMBER_ENUM(LayerEnum, int32_t, KERNEL_EVT, UI_EVT, AUDIO_EVT, GAMEPLAY_EVT, PLEXCORE_INTERNAL);
    static constexpr int32_t maxEventCount = 65536;
};

/// The ids that the layer sends.
NAMED_ENUM(TGlobalEvents, int32_t, PAUSE_GAME = 1000, LIVE_GAME, APP_ISBACKGROUND, APP_ISFOCUS, UI_LOCALIZE);

/// Hears the combined id and the sender's parameters. Two listeners are equal when they bind one method of one object.
using OnEvent = Callback<int32_t, const std::vector<std::any>&>;

/// Components that hold listeners of the bus.
class IGameEventReceiver {
public:
    virtual ~IGameEventReceiver() = default;
    virtual void RegisterEvents() = 0;
    virtual void UnRegisterEvents() = 0;
};

/// The layer's own event bus, apart from the game's events: listeners of an id within a layer, fired by a sender.
class GameEventMgr : public Singleton<GameEventMgr> {
public:
    /// The listeners of one combined id, in the order they came. One that leaves while it is called does not end the
    /// walk, and one that comes behind the last during a walk is called in it.
    class ListenerWrap {
    public:
        bool Contains(const OnEvent& listener) const;
        void Add(OnEvent listener);
        void Remove(const OnEvent& listener);
        void Fire(int32_t id, const std::vector<std::any>& parameters) const;

    private:
        struct Node {
            OnEvent listener;
            std::shared_ptr<Node> next;
            bool removed = false;
        };
        std::shared_ptr<Node> _first;
        std::shared_ptr<Node> _last;
    };

    static constexpr int32_t CombinedId(int32_t id, TEventLayer::LayerEnum layer) {
        return static_cast<int32_t>(layer) * TEventLayer::maxEventCount + id;
    }

    bool Subscribe(int32_t id, OnEvent listener, TEventLayer::LayerEnum layer);
    bool Subscribe(TGlobalEvents id, OnEvent listener, TEventLayer::LayerEnum layer);
    void Unsubscribe(int32_t id, const OnEvent& listener, TEventLayer::LayerEnum layer);
    void Unsubscribe(TGlobalEvents id, const OnEvent& listener, TEventLayer::LayerEnum layer);
    bool Send(int32_t id, TEventLayer::LayerEnum layer, const std::vector<std::any>& parameters = {});
    bool Send(TGlobalEvents id, TEventLayer::LayerEnum layer, const std::vector<std::any>& parameters = {});
    /// Removes the lists of a layer's whole range, both ends included.
    void CleanUp(TEventLayer::LayerEnum layer);
    void CleanUpAll();
    void InitModule() {}

private:
    friend SingletonCreator;
    GameEventMgr();

    bool Subscribe(int32_t id, const std::string& shown, OnEvent listener, TEventLayer::LayerEnum layer);
    bool Send(int32_t id, const std::string& shown, TEventLayer::LayerEnum layer,
              const std::vector<std::any>& parameters);

    std::unordered_map<int32_t, ListenerWrap> mAllListenerMap;
};

}  // namespace zentrox::plexcore
