#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace zentrox {

/// Thrown by a `Ref` that is used while it is empty or after its target was destroyed.
class DeadReference : public std::logic_error {
public:
    DeadReference() : std::logic_error("used a reference that is empty or whose target was destroyed") {}
};

/// The base of whatever a `Ref` can point at. Main thread only.
class Referent {
public:
    /// A place in the table of referents, and which of its occupants is meant. Slot 0 is never occupied.
    struct Id {
        uint32_t slot = 0;
        uint32_t generation = 0;

        /// Null once the referent has expired.
        Referent* referent() const {
            return slot != 0 && _slots[slot].generation == generation ? _slots[slot].referent : nullptr;
        }

        auto operator<=>(const Id&) const = default;
    };

    Referent();
    virtual ~Referent() { Expire(); }
    Referent(const Referent&) = delete;
    Referent& operator=(const Referent&) = delete;

    Id referentId() const { return _id; }
    /// Unique for the whole run, and rising in the order of creation.
    int instanceId() const { return _instanceId; }
    bool isDestroyed() const { return _id.referent() == nullptr; }

protected:
    /// Makes every reference to this test false, ahead of the release of its memory.
    void Expire();

private:
    struct Slot {
        Referent* referent = nullptr;
        uint32_t generation = 0;
    };

    // Never destroyed, because statics of other files hold referents and references until the process ends.
    [[clang::no_destroy]] static constinit std::vector<Slot> _slots;
    [[clang::no_destroy]] static constinit std::vector<uint32_t> _freeSlots;

    Id _id;
    int _instanceId;
};

[[noreturn]] void ThrowDeadReference();

/// The way to keep a pointer to an object or component: it tests false once its target is destroyed, and throws if it
/// is used then. `T` may be an interface of the target, and may be incomplete wherever the `Ref` is only passed on.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : _target(target) {
        if (const auto* referent = dynamic_cast<const Referent*>(target)) {
            _id = referent->referentId();
        }
    }

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : _target(other.get()), _id(other.id()) {}

    /// `target` is the target of `other` seen as another class or interface, as a cast found it.
    template <class U>
    Ref(const Ref<U>& other, T* target) : _target(target), _id(other.id()) {}

    explicit operator bool() const { return _id.referent() != nullptr; }
    /// Null when empty or dead. Do not keep it.
    T* get() const { return *this ? _target : nullptr; }
    Referent::Id id() const { return _id; }

    T* operator->() const {
        if (!*this) {
            ThrowDeadReference();
        }
        return _target;
    }

    T& operator*() const { return *operator->(); }

    /// The same target as another class or interface; empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(_id.referent());
    }

    /// Dead references equal empty ones.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _id.referent() == other.id().referent();
    }

    bool operator==(const T* other) const { return get() == other; }
    /// An order that survives the target's death, for sets and maps.
    bool operator<(const Ref& other) const { return _id < other._id; }

private:
    T* _target = nullptr;
    Referent::Id _id;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace zentrox

template <class T>
struct std::hash<zentrox::Ref<T>> {
    size_t operator()(const zentrox::Ref<T>& ref) const { return ref.id().slot; }
};
