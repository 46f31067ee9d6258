#pragma once

#include "engine/core/event.h"
#include "engine/scene/reference_field.h"

namespace zentrox {

/// The methods of a component that content may bind a control to. Each takes nothing, or one value of a field type.
class ActionList {
public:
    /// Given the argument, returns the call to make. Throws a `DataError` when the argument does not suit the method.
    using Preparation = std::function<std::function<void()>(const Json& argument, const ReadContext& context)>;

    template <class Owner, class Base, class Result>
    void Add(std::string_view name, Owner* owner, Result (Base::*method)()) {
        Add(name, [=](const Json&, const ReadContext&) { return [=] { (owner->*method)(); }; });
    }

    template <class Owner, class Base, class Result, class Parameter>
    void Add(std::string_view name, Owner* owner, Result (Base::*method)(Parameter)) {
        using Plain = std::remove_cvref_t<Parameter>;
        using Value = std::conditional_t<std::same_as<Plain, std::string_view>, std::string, Plain>;
        Add(name, [=](const Json& argument, const ReadContext& context) {
            Value value{};
            FieldCodec<Value>::Read(value, argument, context);
            return [=] { (owner->*method)(value); };
        });
    }

    const Preparation* Find(std::string_view name) const;

private:
    void Add(std::string_view name, Preparation prepare);

    std::vector<std::pair<std::string_view, Preparation>> _actions;
};

/// The calls that content has attached to an event, each written "Method", "Method(argument)" or
/// "Object.Method(argument)". Without an object, the nearest component that lists the action is meant. Every object
/// also answers "SetActive(true)".
class Bindings {
public:
    bool empty() const { return _bindings.empty(); }
    /// A binding without an argument of its own gets `value`.
    void Call(const Json& value) const;

    /// `sample` is a value of the kind that the event carries, against which the methods are checked.
    void Read(const Json& json, const ReadContext& context, const Json& sample);
    void CopyFrom(const Bindings& source, const CloneMap& clones);

private:
    struct Binding {
        Ref<Component> target;
        std::string action;
        Json argument;

        std::function<void()> Prepare(const Json& value) const;
    };

    static Binding Parse(std::string_view text, SceneObject& from);

    std::vector<Binding> _bindings;
};

/// An event of at most one value that, as a field, also calls what content has bound to it.
template <class... Args>
class BoundEvent : public Event<Args...> {
public:
    bool hasBindings() const { return !_bindings.empty(); }

    void Raise(Args... args) const {
        _bindings.Call(Json(FieldCodec<std::remove_cvref_t<Args>>::Write(args)...));
        Event<Args...>::Raise(args...);
    }

private:
    friend FieldCodec<BoundEvent>;

    Bindings _bindings;
};

template <class... Args>
struct FieldCodec<BoundEvent<Args...>> {
    static void Read(BoundEvent<Args...>& event, const Json& json, const ReadContext& context) {
        event._bindings.Read(json, context, Json(FieldCodec<std::remove_cvref_t<Args>>::Write({})...));
    }

    static Json Write(const BoundEvent<Args...>&) { return {}; }

    static void Copy(BoundEvent<Args...>& to, const BoundEvent<Args...>& from, const CloneMap& clones) {
        to._bindings.CopyFrom(from._bindings, clones);
    }
};

}  // namespace zentrox
