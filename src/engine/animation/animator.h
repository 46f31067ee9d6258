#pragma once

#include <map>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class AnimationChannel;
class AnimationSet;
struct AnimationState;

/// Plays the states of an `AnimationSet` on its object and those below it. A change of state counts at once; the
/// properties follow at the animators' turn in the frame, and are left alone once a state has played through.
class Animator : public Component {
public:
    /// Ahead of the game's components, which may play a state from their create hooks.
    static constexpr int kPriority = -900;

    Animator();
    ~Animator() override;

    /// The animators' turn in the frame.
    static void AdvanceAll();

    /// Goes to a state, unless it is playing already. Naming no state of the set does nothing.
    void Play(std::string_view state);
    /// Goes to that point of a state, even if it is playing already; 0 restarts it.
    void Play(std::string_view state, float normalizedTime);
    void CrossFade(std::string_view state, float seconds);
    /// Restarts the state that has this name or names this trigger, if there is one.
    void SetTrigger(std::string_view trigger);
    void SetFloat(std::string_view parameter, float value);
    void SetBool(std::string_view parameter, bool value) { SetFloat(parameter, value ? 1 : 0); }
    float GetFloat(std::string_view parameter) const;

    bool HasState(std::string_view state) const;
    /// Empty before any state has played.
    const std::string& stateName() const { return _stateName; }
    bool IsInState(std::string_view state) const { return _stateName == state; }
    /// In lengths of the state. It runs on past 1, whether the state loops or not.
    float normalizedTime() const;
    float LengthOf(std::string_view state) const;
    /// Whether the state playing now starts over at its end.
    bool stateLoops() const;

    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetAnimations(AssetRef<AnimationSet> animations);

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimationState* Find(std::string_view state) const;
    void Restart(std::string_view state) { Play(state, 0); }
    void Enter(std::string_view state, float fadeSeconds);
    void Bind();
    void Advance();
    void Apply();

    AssetRef<AnimationSet> _animations;
    float _speed = 1;
    bool _realTime = false;  ///< ignores the time scale, as menus must

    std::vector<AnimationChannel> _channels;
    bool _isBound = false;
    std::map<std::string, float, std::less<>> _parameters;

    std::string _stateName;
    const AnimationState* _state = nullptr;
    float _seconds = 0;
    bool _isNewState = false;  ///< not applied yet
    bool _isAtRest = false;

    std::vector<Vector4> _fadeOrigins;  ///< by channel
    float _fadeSeconds = 0;
    float _fadeAge = 0;
};

}  // namespace zentrox
