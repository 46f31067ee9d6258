#pragma once

#include "battle/team.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"
#include "framework/localization/localized_text_key.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class Animator;
class Camera;
class Canvas;
class CreatureBody;
class IBattleCamera;
class Image;
class InputPlayer;
class Material;
class Text;
class UIDamage;
class UIDamageOthers;
class UIIdleGadgets;
class UIIngameTips;
class UIMoveDirection;
class UIPickup;
class UIPlayerStamina;
class UIResurrection;
class UiGroup;
class UiRect;

/// All that one player sees over the fight, and the battle manager's only way to that player's screen. The camera
/// manager makes one for each view.
class UIPlayerHud : public Component {
public:
    /// The player, whose buttons the prompts show.
    void SetCameraIndex(int index);
    /// The player's own creature.
    Ref<CreatureBody> targetBody() const;
    void SetTargetBody(Ref<CreatureBody> body);
    eTEAM_ID teamId() const;
    Ref<IBattleCamera> battleCamera() const { return _battleCamera; }
    void SetBattleCamera(Ref<IBattleCamera> camera) { _battleCamera = camera; }
    Ref<Camera> worldCamera() const;
    void SetCanvasVisible(bool visible);

    /// The touch controls lay their buttons over these.
    const std::array<Ref<UIPickup>, 2>& uiPickup() const { return _uiPickup; }
    Ref<UIPlayerStamina> stamina() const { return _stamina; }
    Ref<UIMoveDirection> direction() const { return _direction; }
    Ref<UIIdleGadgets> looseGadgets() const { return _gadgets; }

    /// The end of a round that does not end the match. `team` has scored.
    void SetKO(eTEAM_ID team, bool ringout);
    /// The end of the match. Any winner but the two sides is a draw.
    void SetWinLose(eTEAM_ID team);
    void SetTimeup(bool win);
    /// Lights the side's next victory mark; the same one however often it is called in a round.
    void AddVictory(eTEAM_ID team);
    bool isWinLoseShowed() const;
    /// Takes the result off the screen.
    void Clear();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void Follow(Ref<CreatureBody> body);
    void ShowDirection();
    void ShowHitVignette(const CreatureBody& body);
    void MarkEnemies();
    void MarkAlly();
    bool NeedsStandUpHint() const;
    /// What the player holds to get up, on the device in use.
    std::string StandUpHow() const;

    void ShowResult(LocalizedTextKey key, std::string_view state);
    void MarkEnemyVictory(eTEAM_ID team);

    Ref<UIDamage> _uiDamage;
    Ref<UiRect> _card;                    ///< the player's own, which the markers keep clear of
    Ref<UIDamageOthers> _uiDamageOthers;  ///< the model of the markers
    Ref<UIPlayerStamina> _stamina;
    Ref<UIIngameTips> _uiIngameTips;
    std::array<Ref<UIPickup>, 2> _uiPickup;  ///< by arm
    Ref<UIResurrection> _resurrection;
    Ref<UIIdleGadgets> _gadgets;
    Ref<UIMoveDirection> _direction;
    Ref<Animator> _winLoseSign;
    Ref<Text> _winLoseText;
    Ref<UiGroup> _damaged;
    Ref<Image> _damagedImage;
    Ref<SceneObject> _standUp;
    Ref<Text> _standUpHow;
    Ref<SceneObject> _areaDamage;  ///< optional
    Ref<SceneObject> _splitFrame;  ///< parts this view from the others

    Ref<Canvas> _canvas;
    Ref<IBattleCamera> _battleCamera;
    Ref<CreatureBody> _followed;  ///< as the widgets were last told
    Ref<InputPlayer> _inputPlayer;
    int _cameraIndex = 0;
    ObjectArray<UIDamageOthers> enemiesDamage;  ///< in the order of the enemy team
    ObjectArray<UIDamageOthers> alliesDamage;
    AssetRef<Material> _damagedUIMaterial;
    bool _timeup = false;
    bool winLose = false;
};

}  // namespace zentrox
