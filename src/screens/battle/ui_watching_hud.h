#pragma once

#include <functional>
#include <vector>

#include "battle/team.h"
#include "framework/pools/object_array.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Animator;
class Camera;
class CreatureBody;
class Text;
class UIDamageOthers;

/// What a spectator sees in place of a player's HUD: a marker over every creature of both sides, the round's own
/// announcement, the winners' names, and a button that looks through each player's camera in turn. The pause menu
/// shows it once the spectator's spawner has both sides.
class UIWatchingHud : public SingletonBehaviour<UIWatchingHud> {
public:
    /// 0 while the spectator's own camera shows, else 1 + the slot of the player's camera that does.
    static inline int cameraIndex = 0;

    /// Announces the round again.
    void PlayReady();
    /// A round is decided. Only the two sides have names to show.
    void OnDicision(eTEAM_ID team);
    void OnTimeup();
    /// Lights the next victory mark of every marker on that side.
    void AddVictory(eTEAM_ID team);
    /// Looks through the next camera, the players' in their order and then the spectator's own. Only an online
    /// spectator has the players' cameras to look through.
    void NextView();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Initialize() override { cameraIndex = 0; }
    void OnStart() override;
    void OnStep() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    static Routine DerayPlay(float sec, std::function<void()> act);

    Routine StartSequence();
    void Announce(bool rounds);
    Routine WaitForPlayers();

    void HidePlayersHuds() const;
    /// Through whichever camera shows, the spectator's own or a player's.
    void MarkTeams();
    /// None while the player's camera chosen is gone.
    Ref<Camera> ShownCamera() const;
    void Mark(ObjectArray<UIDamageOthers>& markers, const std::vector<Ref<CreatureBody>>* members, Ref<Camera> camera,
              bool allies) const;
    /// Steps to the next camera when the first player asks.
    void UpdateInput();
    /// The button's words for a pad or the keys, and for a finger the plate that it taps.
    void ShowHint() const;

    Ref<UIDamageOthers> _uiDamageOthers;  ///< the model of the markers
    Ref<Text> _winnerNames;
    Ref<Animator> _winLose;
    Ref<Text> _winLoseText;
    Ref<Animator> _ready;
    Ref<Text> _readyText;
    Ref<Text> _hint;            ///< how to step through the views
    Ref<SceneObject> _tapHint;  ///< the same on a touch screen, where it is tapped
    Ref<Camera> _camera;        ///< the spectator's own; its parent is the rig that is shown or hidden

    ObjectArray<UIDamageOthers> enemiesDamage;  ///< over the side that opposes `P0`, in its order
    ObjectArray<UIDamageOthers> alliesDamage;   ///< over `P0`
};

}  // namespace zentrox
