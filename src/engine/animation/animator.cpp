/*
 * Moves objects through the states of an animation set. Requests such as `CrossFade` or
 * `SetTrigger` end in `Enter`, which changes the state and its clock but writes no property.
 * `AdvanceAll` later gives the listed animators their turn: `Advance` binds the channels once per
 * set, moves the clock, has `Apply` write the sampled values and then follows `next`. The state
 * pointer and the channels refer into the current set, so `SetAnimations` drops both.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_channel.h"
#include "engine/scene/actions.h"

namespace zentrox {
namespace {

/// An animator that is switched off leaves an empty entry, since this may happen in the middle of their turn.
[[clang::no_destroy]] std::vector<Ref<Animator>> running;

}  // namespace

REGISTER_COMPONENT(Animator);

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::ListFields(FieldList& fields) {
    fields.Add("animations", _animations);
    fields.Add("speed", _speed);
    fields.Add("realTime", _realTime);
}

void Animator::ListActions(ActionList& actions) { actions.Add("PlayAnimation", this, &Animator::Restart); }

void Animator::OnEnable() {
    running.emplace_back(this);
    // A state played before the first enable, or held while merely disabled, is kept rather than
    // replaced by the start state.
    if (!_state && _animations) {
        Enter(_animations->start(), 0);
    }
}

void Animator::OnDisable() {
    std::ranges::replace(running, Ref(this), Ref<Animator>{});
    // Merely disabled, it holds its place; hidden, it begins anew.
    if (!object().activeInHierarchy()) {
        _state = nullptr;
        _stateName.clear();
        _seconds = 0;
    }
}

void Animator::SetAnimations(AssetRef<AnimationSet> animations) {
    _animations = std::move(animations);
    _channels.clear();
    _isBound = false;
    _state = nullptr;
    _stateName.clear();
    if (_animations) {
        Enter(_animations->start(), 0);
    }
}

const AnimationState* Animator::Find(std::string_view state) const {
    if (!_animations) {
        return nullptr;
    }
    const auto found = _animations->states().find(state);
    return found == _animations->states().end() ? nullptr : &found->second;
}

bool Animator::HasState(std::string_view state) const { return Find(state) != nullptr; }
float Animator::LengthOf(std::string_view state) const { return HasState(state) ? Find(state)->length : 0; }
float Animator::normalizedTime() const { return _state ? _seconds / _state->length : 0; }
bool Animator::stateLoops() const { return _state && _state->loop; }

void Animator::Enter(std::string_view state, float fadeSeconds) {
    if (!HasState(state)) {
        return;
    }
    _state = Find(state);
    _stateName = state;
    _seconds = 0;
    // The fade origins are taken at the next `Apply`, so a fade that interrupts another sets out
    // from the values the channels hold by then.
    _isNewState = true;
    _isAtRest = false;
    _fadeSeconds = fadeSeconds;
    _fadeAge = 0;
}

void Animator::Play(std::string_view state) { CrossFade(state, 0); }

void Animator::Play(std::string_view state, float normalizedTime) {
    if (HasState(state)) {
        Enter(state, 0);
        _seconds = normalizedTime * _state->length;
    }
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (!IsInState(state)) {
        Enter(state, seconds);
    }
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!_animations || trigger.empty()) {
        return;
    }
    for (const auto& [name, state] : _animations->states()) {
        // A match restarts even the state now playing. With several matches, the last in name
        // order stays.
        if (name == trigger || state.trigger == trigger) {
            Enter(name, state.fade);
        }
    }
}

float Animator::GetFloat(std::string_view parameter) const {
    const auto found = _parameters.find(parameter);
    return found == _parameters.end() ? 0 : found->second;
}

void Animator::SetFloat(std::string_view parameter, float value) {
    // A parameter not set before starts at 0, so setting it to 0 first counts as no change and
    // leads nowhere.
    if (std::exchange(_parameters[std::string(parameter)], value) == value || !_animations) {
        return;
    }
    const auto holds = [this](const auto& condition) { return GetFloat(condition.first) == condition.second; };
    for (const auto& [name, state] : _animations->states()) {
        if (state.when.contains(std::string(parameter)) && std::ranges::all_of(state.when, holds)) {
            CrossFade(name, state.fade);
        }
    }
}

void Animator::Bind() {
    // Set before the work, since a `DataError` that left this method would otherwise have the next
    // turn bind again and append the same channels twice.
    _isBound = true;
    std::map<std::string_view, size_t> places;
    for (const auto& [name, state] : _animations->states()) {
        for (const auto& [property, track] : state.tracks) {
            Within(Format("{0}: {1}", name, property), [&] {
                if (places.try_emplace(property, _channels.size()).second) {
                    _channels.emplace_back(property, object());
                }
                _channels[places[property]].AddTrack(state, track);
            });
        }
    }
}

void Animator::AdvanceAll() {
    std::erase(running, nullptr);
    // The size is read afresh each time, so an animator enabled during the loop still gets its
    // turn. The reference is copied because such an addition may reallocate `running`.
    for (size_t index = 0; index < running.size(); ++index) {
        if (const Ref<Animator> animator = running[index]) {
            Guarded(*animator, "animation", [&animator] { animator->Advance(); });
        }
    }
}

void Animator::Advance() {
    if (!_isBound && _animations) {
        Bind();
    }
    if (!_state) {
        return;
    }
    const float delta = (_realTime ? Time::unscaledDelta() : Time::delta()) * _speed;
    _seconds += _state->speedParameter.empty() ? delta : delta * GetFloat(_state->speedParameter);
    // A fade goes forward even when the state plays backwards, and it ignores the speed parameter:
    // a frame of 0.02 s at speed 2 with a parameter of 0.5 adds 0.02 to `_seconds` but 0.04 to
    // `_fadeAge`.
    _fadeAge += std::abs(delta);
    if (!_isAtRest || _seconds < _state->length) {
        Apply();
    }
    // Comes after `Apply`, so that the last pose is written before the state changes. `_state` is
    // checked again because a track may have cleared it, and `OnLoad` has made sure that `next`
    // can be found.
    if (_state && _seconds >= _state->length && !_state->next.empty()) {
        Enter(_state->next, Find(_state->next)->fade);
    }
}

void Animator::Apply() {
    // A track may deactivate this very object, which forgets the state.
    const AnimationState& state = *_state;
    const float seconds = state.loop ? Repeat(_seconds, state.length) : _seconds;
    const float blend = _fadeSeconds > 0 ? Clamp01(_fadeAge / _fadeSeconds) : 1;
    // A fade longer than the state keeps it from resting until the blend reaches 1.
    _isAtRest = !state.loop && _seconds >= state.length && blend == 1;

    if (std::exchange(_isNewState, false)) {
        _fadeOrigins.clear();
        for (const AnimationChannel& channel : _channels) {
            _fadeOrigins.push_back(channel.value());
        }
    }
    for (size_t index = 0; index < _channels.size(); ++index) {
        AnimationChannel& channel = _channels[index];
        Vector4 value = channel.Sample(&state, seconds);
        if (blend < 1 && channel.blends()) {
            value = LerpUnclamped(_fadeOrigins[index], value, blend);
        }
        // A property without a track in this state is written only when its value changes, which
        // leaves it free for other code once it has settled.
        if (channel.IsMovedBy(&state) || value != channel.value()) {
            channel.Write(value);
        }
    }
}

}  // namespace zentrox
