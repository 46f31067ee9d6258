#pragma once

#include <map>
#include <optional>

#include "engine/assets/asset.h"

namespace zentrox {

/// How a value travels to a key from the key before it. `back` overshoots a little and settles.
NAMED_ENUM(Easing, uint8_t, linear, smooth, in, out, back, step);

/// The share of the way covered at `t`, a share of the time from 0 to 1.
float Ease(Easing easing, float t);

/// One property over time: `[[time, value], [time, value, easing], ...]`, or one value for the whole state.
struct AnimationTrack {
    struct Key {
        float time = 0;
        Json value;
        Easing easing = Easing::linear;
    };

    std::vector<Key> keys;
};

DECLARE_FIELD_CODEC(AnimationTrack);

/// One clip of an animation set, with what follows it.
struct AnimationState {
    void ListFields(FieldList& fields);

    /// By property: "[Object:]position", "rotation", "scale", "active", "Class.field" or "material.PROPERTY".
    std::map<std::string, AnimationTrack> tracks;
    float length = 0;  ///< seconds; by default the time of the last key
    bool loop = false;
    std::string next;                   ///< the state that follows when this one has played through
    float fade = 0;                     ///< seconds of cross-fade when a trigger, a parameter or `next` leads here
    std::string trigger;                ///< leads here, as the state's own name does
    std::map<std::string, float> when;  ///< leads here when the parameters come to have these values
    std::string speedParameter;         ///< scales this state's speed
};

/// The states that an animator can play.
class AnimationSet : public DataAsset {
public:
    static constexpr std::string_view kSuffix = ".animator.json";

    using States = std::map<std::string, AnimationState, std::less<>>;

    const States& states() const { return _states; }
    /// The state that plays whenever the object becomes active. May be empty.
    const std::string& start() const { return _start; }

protected:
    void ListFields(FieldList& fields) override;
    void OnLoad() override;

private:
    States _states;
    std::string _start;
};

}  // namespace zentrox
