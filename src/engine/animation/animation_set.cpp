/*
 * Reads the data behind an animator and shapes the way between two keys. Each track passes through
 * its codec, and `OnLoad` then checks the state names and fills in missing lengths. Animators rely
 * on what that leaves behind: states with a positive length, and a `next` that is empty or names a
 * state of the set.
 */
#include "engine/animation/animation_set.h"

#include "engine/core/format.h"
#include "engine/core/time.h"

namespace zentrox {

float Ease(Easing easing, float t) {
    constexpr float kOvershoot = 1.7f;
    switch (easing) {
        case Easing::linear:
            return t;
        case Easing::smooth:
            return SmoothStep(0, 1, t);
        case Easing::in:
            return t * t;
        case Easing::out:
            return 1 - Square(1 - t);
        case Easing::back:
            // Starts at 0 and ends at 1, but passes 1 on the way: t = 0.5 gives 1 + 0.25 * 0.35 =
            // 1.0875.
            return 1 + Square(t - 1) * ((kOvershoot + 1) * (t - 1) + kOvershoot);
        case Easing::step:
            return t < 1 ? 0 : 1;
    }
    return t;
}

void FieldCodec<AnimationTrack>::Read(AnimationTrack& track, const Json& json, const ReadContext& context) {
    track.keys.clear();
    // A plain value, even an array such as [1, 2, 3], becomes a single key at time 0. Keys are
    // read only from an array whose first item is itself an array. Either way a track ends up with
    // at least one key, which `OnLoad` needs.
    if (!json.isArray() || json.AsArray().empty() || !json.AsArray().front().isArray()) {
        track.keys.push_back({.value = json});
        return;
    }
    for (const Json& key : json.AsArray()) {
        const Json::Array& items = key.AsArray();
        if (items.size() != 2 && items.size() != 3) {
            throw DataError("expected [time, value] or [time, value, easing], found " + key.Dump());
        }
        track.keys.push_back({items[0].AsFloat(), items[1]});
        if (items.size() == 3) {
            FieldCodec<Easing>::Read(track.keys.back().easing, items[2], context);
        }
    }
}

Json FieldCodec<AnimationTrack>::Write(const AnimationTrack& track) {
    Json::Array keys;
    for (const AnimationTrack::Key& key : track.keys) {
        keys.emplace_back(Json::Array{key.time, key.value, EnumName(key.easing)});
    }
    return keys;
}

void AnimationState::ListFields(FieldList& fields) {
    fields.Add("tracks", tracks);
    fields.Add("length", length);
    fields.Add("loop", loop);
    fields.Add("next", next);
    fields.Add("fade", fade);
    fields.Add("trigger", trigger);
    fields.Add("when", when);
    fields.Add("speedParameter", speedParameter);
}

void AnimationSet::ListFields(FieldList& fields) {
    fields.Add("start", _start);
    fields.Add("states", _states);
}

void AnimationSet::OnLoad() {
    const auto requireState = [this](const std::string& name) {
        if (!name.empty() && !_states.contains(name)) {
            throw DataError(Format("there is no state \"{0}\"", name));
        }
    };
    requireState(_start);
    for (auto& [name, state] : _states) {
        requireState(state.next);
        // A length given in the data wins, even if the keys run past it.
        if (state.length > 0) {
            continue;
        }
        // Even a still pose lasts a frame, so that its normalised time runs.
        state.length = Time::kFrameSeconds;
        // Tracks that end at 0.4 and 1.2 seconds make the state 1.2 seconds long.
        for (const auto& [property, track] : state.tracks) {
            state.length = std::max(state.length, track.keys.back().time);
        }
    }
}

}  // namespace zentrox
