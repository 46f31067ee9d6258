/*
 * Ties one animated property, named by a path, to a function that writes it, and samples keyframes
 * for it. Values of each kind travel as a `Vector4`, so storing and blending need no code per
 * type. The constructor finds the target and its kind, which `AddTrack` then needs to decode keys.
 * `Sample` gives the value of a state at a time, and `Write` hands a value to the target.
 */
#include "engine/animation/animation_channel.h"

namespace zentrox {
namespace {

Vector4 Pack(float value) { return {value}; }
Vector4 Pack(bool value) { return {value ? 1.0f : 0.0f}; }
Vector4 Pack(Vector2 value) { return {value.x, value.y}; }
Vector4 Pack(Vector3 value) { return {value.x, value.y, value.z}; }
Vector4 Pack(Color value) { return {value.r, value.g, value.b, value.a}; }

// The last branch serves numbers, switches and choice indexes alike: anything but 0 becomes true,
// and an index is cut to a whole number.
template <class T>
T Unpack(Vector4 value) {
    if constexpr (std::same_as<T, Color>) {
        return {value.x, value.y, value.z, value.w};
    } else if constexpr (std::same_as<T, Vector3>) {
        return {value.x, value.y, value.z};
    } else if constexpr (std::same_as<T, Vector2>) {
        return {value.x, value.y};
    } else {
        return static_cast<T>(value.x);
    }
}

template <class T>
Vector4 ReadAs(const Json& json) {
    T value{};
    FieldCodec<T>::Read(value, json, {});
    return Pack(value);
}

}  // namespace

// Goes through `Color` to use its arithmetic on all four components. `t` is not limited: from 2 to
// 4 with `t` at 1.5 gives 5.
Vector4 LerpUnclamped(Vector4 from, Vector4 to, float t) {
    return Pack(Unpack<Color>(from) * (1 - t) + Unpack<Color>(to) * t);
}

// A path may start with an object and a colon, resolved from `root`; without a colon, `root`
// itself is animated. A path that leads nowhere throws `DataError`.
AnimationChannel::AnimationChannel(std::string_view property, SceneObject& root) {
    SceneObject* object = &root;
    if (const size_t colon = property.find(':'); colon != std::string_view::npos) {
        object = ResolveReference(property.substr(0, colon), &root, [](const SceneObject&) { return true; });
        property.remove_prefix(colon + 1);
    }
    if (!object) {
        throw DataError("there is no such object");
    }

    const size_t dot = property.find('.');
    // Must be tested before the general dot case, which would take "material" for the name of a
    // component class.
    if (property.starts_with("material.")) {
        BindMaterialProperty(std::string(property.substr(dot + 1)), *object);
    } else if (dot != std::string_view::npos) {
        BindField(property.substr(0, dot), property.substr(dot + 1), *object);
    } else if (!BindObjectProperty(property, *object)) {
        throw DataError("expected position, rotation, scale, active, Class.field or material.PROPERTY");
    }
    _value = _rest;
}

bool AnimationChannel::BindObjectProperty(std::string_view name, SceneObject& object) {
    Transform& transform = object.transform();
    _target = transform;
    const auto bindVector = [&](Vector3 rest, void (Transform::*set)(Vector3)) {
        _kind = Kind::Vector3;
        _rest = Pack(rest);
        _write = [&transform, set](Vector4 value) { (transform.*set)(Unpack<Vector3>(value)); };
    };
    if (name == "position") {
        bindVector(transform.localPosition(), &Transform::SetLocalPosition);
    } else if (name == "rotation") {
        // Brings the rest angles to the range around 0. An angle of 350 becomes -10, so a blend to
        // 10 turns through 20 degrees instead of 340.
        const Vector3 angles = transform.localEulerAngles();
        bindVector({DeltaAngle(0, angles.x), DeltaAngle(0, angles.y), DeltaAngle(0, angles.z)},
                   &Transform::SetLocalEulerAngles);
    } else if (name == "scale") {
        bindVector(transform.localScale(), &Transform::SetLocalScale);
    } else if (name == "active") {
        _kind = Kind::Switch;
        _rest = Pack(object.activeSelf());
        _write = [&object](Vector4 value) { object.SetActive(Unpack<bool>(value)); };
    }
    // Still empty when the name matched none of the four, which the constructor turns into an
    // error.
    return _write != nullptr;
}

void AnimationChannel::BindMaterialProperty(std::string name, SceneObject& object) {
    const Ref<MaterialAnimationTarget> target = object.GetComponent<MaterialAnimationTarget>();
    if (!target) {
        throw DataError("the object has no material");
    }
    _target = target.As<Component>();
    // Material properties are all handled as four components, so their keys are decoded as
    // colours.
    _kind = Kind::Color;
    _rest = target->AnimatedMaterialValue(name);
    _write = [target, name](Vector4 value) { target->SetAnimatedMaterialValue(name, value); };
}

// Gives false and binds nothing when the field is of another type, so the caller can try one type
// after another.
template <class T>
bool AnimationChannel::BindFieldOfType(const FieldList::Field& field, Kind kind) {
    T* address = field.As<T>();
    if (!address) {
        return false;
    }
    _kind = kind;
    _rest = Pack(*address);
    // The address points into the component, so this may run only while the component exists.
    // `Write` tests `_target` before it calls.
    _write = [address, target = _target](Vector4 value) {
        if (std::exchange(*address, Unpack<T>(value)) != *address) {
            target->NotifyFieldsChanged();
        }
    };
    return true;
}

void AnimationChannel::BindField(std::string_view className, std::string_view fieldName, SceneObject& object) {
    for (const auto& component : object.components()) {
        // The first component of the class wins when the object has several.
        if (!_target && &component->componentClass() == ComponentClass::Find(className)) {
            _target = component.get();
        }
    }
    // An empty list stands in for a missing component, so the one test below catches both failures
    // and the message tells them apart.
    const FieldList fields = _target ? _target->fieldList() : FieldList{};
    const FieldList::Field* field = fields.Find(fieldName);
    if (!field) {
        throw DataError(_target ? "the component has no such field" : "the object has no such component");
    }
    if (BindFieldOfType<float>(*field, Kind::Number) || BindFieldOfType<Vector2>(*field, Kind::Vector2) ||
        BindFieldOfType<Vector3>(*field, Kind::Vector3) || BindFieldOfType<Color>(*field, Kind::Color) ||
        BindFieldOfType<bool>(*field, Kind::Switch)) {
        return;
    }
    // Other field types are kept as JSON and picked by index. The present value becomes entry 0,
    // which `shown` starts from, and decoded keys follow from 1. The closure shares `_choices`, so
    // it sees entries that are added after binding.
    _kind = Kind::Choice;
    _choices->push_back(field->type->write(field->value));
    _write = [field = *field, choices = _choices, target = _target, shown = 0.0f](Vector4 value) mutable {
        // The JSON is read again only when the index changes, not on each write.
        if (std::exchange(shown, value.x) != value.x) {
            field.type->read(field.value, choices->at(Unpack<size_t>(value)), {.component = target.get()});
            target->NotifyFieldsChanged();
        }
    };
}

Vector4 AnimationChannel::Decode(const Json& json) {
    switch (_kind) {
        case Kind::Number:
            return ReadAs<float>(json);
        case Kind::Vector2:
            return ReadAs<Vector2>(json);
        case Kind::Vector3:
            return ReadAs<Vector3>(json);
        case Kind::Color:
            return ReadAs<Color>(json);
        case Kind::Switch:
            return ReadAs<bool>(json);
        case Kind::Choice:
            break;
    }
    _choices->push_back(json);
    return Pack(static_cast<float>(_choices->size() - 1));
}

// Keys are filed under the state's address, so `Sample` must be given the same object. Times must
// ascend, also across several tracks for one state, because the search in `Sample` relies on it.
// Kinds that do not blend get step easing, whatever the key asks for.
void AnimationChannel::AddTrack(const AnimationState& state, const AnimationTrack& track) {
    std::vector<Key>& keys = _keys[&state];
    for (const AnimationTrack::Key& key : track.keys) {
        keys.push_back({key.time, Decode(key.value), blends() ? key.easing : Easing::step});
    }
}

Vector4 AnimationChannel::Sample(const AnimationState* state, float seconds) const {
    const auto track = _keys.find(state);
    if (track == _keys.end()) {
        return _rest;
    }
    const std::vector<Key>& keys = track->second;
    // Finds the first key later than `seconds`; a key exactly at that time is already the previous
    // one. With keys at 1 and 3, time 2 lies halfway, and the later key's easing shapes the blend.
    // Outside the keys, the nearest one's value holds.
    const auto next = std::ranges::upper_bound(keys, seconds, {}, &Key::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? next->value : keys.back().value;
    }
    const Key& previous = *std::prev(next);
    return LerpUnclamped(previous.value, next->value,
                         Ease(next->easing, InverseLerp(previous.time, next->time, seconds)));
}

void AnimationChannel::Write(Vector4 value) {
    // Recorded even when the target is gone.
    _value = value;
    if (_target) {
        _write(value);
    }
}

}  // namespace zentrox
