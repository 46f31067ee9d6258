#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/callback.h"

namespace zentrox {

/// Calls its subscribers in the order in which they came, and forgets those whose owner is gone. A subscriber that is
/// added or removed while the event is being raised counts from the next raising.
template <class... Args>
class Event {
public:
    void Subscribe(Callback<Args...> callback) { Edit().push_back(std::move(callback)); }

    /// `function` is a method of the owner, or any callable.
    template <class Owner, class Function>
    void Subscribe(Owner* owner, Function function) {
        Subscribe({owner, std::move(function)});
    }

    /// Removes the latest subscription of that object and method.
    void Unsubscribe(const Callback<Args...>& callback) {
        Subscribers& subscribers = Edit();
        const auto found = std::find(subscribers.rbegin(), subscribers.rend(), callback);
        if (found != subscribers.rend()) {
            subscribers.erase(std::next(found).base());
        }
    }

    template <class Owner, class Method>
    void Unsubscribe(Owner* owner, Method method) {
        Unsubscribe(Callback<Args...>{owner, method});
    }

    template <class Owner>
    void UnsubscribeAll(const Owner* owner) {
        std::erase_if(Edit(), [owner](const auto& subscriber) { return subscriber.IsOwnedBy(owner); });
    }

    void Clear() { _subscribers.reset(); }

    bool hasSubscribers() const {
        return _subscribers && std::any_of(_subscribers->begin(), _subscribers->end(), IsAlive);
    }

    void Raise(Args... args) const {
        if (const std::shared_ptr<const Subscribers> subscribers = _subscribers) {
            for (const auto& subscriber : *subscribers) {
                subscriber(args...);
            }
        }
    }

private:
    using Subscribers = std::vector<Callback<Args...>>;

    static bool IsAlive(const Callback<Args...>& subscriber) { return static_cast<bool>(subscriber); }

    /// The list to change: a fresh copy while a raising walks the present one.
    Subscribers& Edit() {
        if (!_subscribers) {
            _subscribers = std::make_shared<Subscribers>();
        } else if (_subscribers.use_count() > 1) {
            _subscribers = std::make_shared<Subscribers>(*_subscribers);
        }
        std::erase_if(*_subscribers, std::not_fn(IsAlive));
        return *_subscribers;
    }

    std::shared_ptr<Subscribers> _subscribers;
};

/// A value that tells its subscribers when it changes, and tells a new subscriber what it is now.
template <class T>
class Observable {
public:
    Observable() = default;
    explicit Observable(T value) : _value(std::move(value)) {}

    const T& value() const { return _value; }

    void Set(T value) {
        if (!(value == _value)) {
            SetAndNotify(std::move(value));
        }
    }

    /// Notifies even when the value stays the same.
    void SetAndNotify(T value) {
        _value = std::move(value);
        _changed.Raise(_value);
    }

    void Subscribe(const Callback<T>& callback) {
        _changed.Subscribe(callback);
        callback(_value);
    }

    template <class Owner, class Function>
    void Subscribe(Owner* owner, Function function) {
        Subscribe({owner, std::move(function)});
    }

    /// For a subscriber that wants only later changes, and for leaving.
    Event<T>& changed() { return _changed; }

private:
    T _value{};
    Event<T> _changed;
};

}  // namespace zentrox
