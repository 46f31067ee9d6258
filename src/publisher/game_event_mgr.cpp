/*
 * An event bus keyed by one number that joins layer and id. Subscribe and Send compute the same
 * key, so a listener is found under the layer it chose; the overloads for named events differ in
 * the text they log. Each key owns a linked list of shared nodes, which lets listeners come and go
 * while Fire walks it. Nothing here locks, so calls must not overlap between threads.
 */
#include "publisher/game_event_mgr.h"

namespace zentrox::plexcore {
namespace {

constexpr size_t kInitialRoom = 50;

}  // namespace

bool GameEventMgr::ListenerWrap::Contains(const OnEvent& listener) const {
    for (const Node* node = _first.get(); node; node = node->next.get()) {
        if (node->listener == listener) {
            return true;
        }
    }
    return false;
}

void GameEventMgr::ListenerWrap::Add(OnEvent listener) {
    auto node = std::make_shared<Node>(Node{.listener = std::move(listener)});
    // _last is null exactly when the list is empty, and Remove keeps this true.
    if (_last) {
        _last->next = node;
    } else {
        _first = node;
    }
    _last = std::move(node);
}

void GameEventMgr::ListenerWrap::Remove(const OnEvent& listener) {
    std::shared_ptr<Node> previous;
    for (std::shared_ptr<Node> node = _first; node; previous = node, node = node->next) {
        if (!(node->listener == listener)) {
            continue;
        }
        (previous ? previous->next : _first) = node->next;
        if (_last == node) {
            // Removing the sole node leaves both ends null, so the next Add starts a new chain.
            _last = previous;
        }
        node->removed = true;
        node->next = nullptr;
        return;
    }
}

void GameEventMgr::ListenerWrap::Fire(int32_t id, const std::vector<std::any>& parameters) const {
    std::shared_ptr<Node> node = _first;
    while (node) {
        // Taken before the call, because Remove clears the link of a listener that leaves: with A,
        // B, C, if A drops itself, its next is null and the walk goes on at B. An intact link is
        // read after the call, so a listener added behind the last is reached.
        std::shared_ptr<Node> remembered = node->next;
        node->listener(id, parameters);
        node = node->next ? node->next : std::move(remembered);
        while (node && node->removed) {
            node = node->next;
        }
    }
}

GameEventMgr::GameEventMgr() { mAllListenerMap.reserve(kInitialRoom); }

bool GameEventMgr::Subscribe(int32_t id, OnEvent listener, TEventLayer::LayerEnum layer) {
    return Subscribe(id, std::to_string(id), std::move(listener), layer);
}

bool GameEventMgr::Subscribe(TGlobalEvents id, OnEvent listener, TEventLayer::LayerEnum layer) {
    return Subscribe(static_cast<int32_t>(id), EnumName(id), std::move(listener), layer);
}

bool GameEventMgr::Subscribe(int32_t id, const std::string& shown, OnEvent listener, TEventLayer::LayerEnum layer) {
    if (id > TEventLayer::maxEventCount) {
        Log::Warning("键值超出TEventLayer的极限范围:{0}", shown);
        return false;
    }
    // Creates the list on the first subscription to this key. A layer of value 1 and id 1000 give
    // 65536 + 1000 = 66536.
    ListenerWrap& list = mAllListenerMap[CombinedId(id, layer)];
    if (list.Contains(listener)) {
        Log::Warning("Already Register Same Event:{0}", shown);
        return false;
    }
    list.Add(std::move(listener));
    return true;
}

void GameEventMgr::Unsubscribe(int32_t id, const OnEvent& listener, TEventLayer::LayerEnum layer) {
    const auto found = mAllListenerMap.find(CombinedId(id, layer));
    if (found != mAllListenerMap.end()) {
        found->second.Remove(listener);
    }
}

void GameEventMgr::Unsubscribe(TGlobalEvents id, const OnEvent& listener, TEventLayer::LayerEnum layer) {
    Unsubscribe(static_cast<int32_t>(id), listener, layer);
}

bool GameEventMgr::Send(int32_t id, TEventLayer::LayerEnum layer, const std::vector<std::any>& parameters) {
    return Send(id, std::to_string(id), layer, parameters);
}

bool GameEventMgr::Send(TGlobalEvents id, TEventLayer::LayerEnum layer, const std::vector<std::any>& parameters) {
    return Send(static_cast<int32_t>(id), EnumName(id), layer, parameters);
}

bool GameEventMgr::Send(int32_t id, const std::string& shown, TEventLayer::LayerEnum layer,
                        const std::vector<std::any>& parameters) {
    if (id > TEventLayer::maxEventCount) {
        Log::Warning("键值超出TEventLayer的极限范围:{0}", shown);
        return false;
    }
    const int32_t combined = CombinedId(id, layer);
    const auto found = mAllListenerMap.find(combined);
    if (found == mAllListenerMap.end()) {
        return false;
    }
    // A copy: a listener may subscribe to another id, which may move the map's lists.
    const ListenerWrap list = found->second;
    // The copy shares its nodes with the map's list, and keeps them alive if a listener calls
    // CleanUp during the walk.
    list.Fire(combined, parameters);
    // True means that a list exists. Unsubscribe leaves an emptied list in place, so this does not
    // prove that a listener ran.
    return true;
}

void GameEventMgr::CleanUp(TEventLayer::LayerEnum layer) {
    const int32_t from = CombinedId(0, layer);
    const int32_t to = from + TEventLayer::maxEventCount;
    std::erase_if(mAllListenerMap, [&](const auto& entry) { return entry.first >= from && entry.first <= to; });
}

void GameEventMgr::CleanUpAll() {
    mAllListenerMap = {};
    mAllListenerMap.reserve(kInitialRoom);
}

}  // namespace zentrox::plexcore
