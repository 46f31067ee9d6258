#pragma once

#include <map>

#include "engine/animation/animation_set.h"
#include "engine/scene/component.h"

namespace zentrox {

/// A component whose material's properties can be animated.
class MaterialAnimationTarget {
public:
    virtual Vector4 AnimatedMaterialValue(std::string_view property) const = 0;
    virtual void SetAnimatedMaterialValue(std::string_view property, Vector4 value) = 0;

protected:
    ~MaterialAnimationTarget() = default;
};

/// One animated property of one object, with its keys in each state that moves it.
class AnimationChannel {
public:
    /// Finds the property below `root`. Throws a `DataError`.
    AnimationChannel(std::string_view property, SceneObject& root);

    void AddTrack(const AnimationState& state, const AnimationTrack& track);
    bool IsMovedBy(const AnimationState* state) const { return _keys.contains(state); }

    /// In a state without a track for it, the property rests at the value that it had when it was bound.
    Vector4 Sample(const AnimationState* state, float seconds) const;
    /// Whether there is anything between two values: not for switches, texts and pictures.
    bool blends() const { return _kind != Kind::Switch && _kind != Kind::Choice; }

    Vector4 value() const { return _value; }
    void Write(Vector4 value);

private:
    /// Every value travels as four numbers; a `Choice` as its index in `_choices`.
    enum class Kind { Number, Vector2, Vector3, Color, Switch, Choice };

    struct Key {
        float time;
        Vector4 value;
        Easing easing;
    };

    bool BindObjectProperty(std::string_view name, SceneObject& object);
    void BindMaterialProperty(std::string name, SceneObject& object);
    void BindField(std::string_view className, std::string_view fieldName, SceneObject& object);
    template <class T>
    bool BindFieldOfType(const FieldList::Field& field, Kind kind);
    Vector4 Decode(const Json& json);

    Kind _kind = Kind::Number;
    Ref<Component> _target;
    std::function<void(Vector4)> _write;
    std::shared_ptr<std::vector<Json>> _choices = std::make_shared<std::vector<Json>>();
    Vector4 _rest;
    Vector4 _value;
    std::map<const AnimationState*, std::vector<Key>> _keys;
};

Vector4 LerpUnclamped(Vector4 from, Vector4 to, float t);

}  // namespace zentrox
