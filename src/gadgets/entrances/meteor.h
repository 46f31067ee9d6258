#pragma once

#include <optional>
#include <vector>

#include "creatures/entrances/creature_starter.h"
#include "engine/core/math/color.h"
#include "engine/core/math/quaternion.h"
#include "engine/physics/contact.h"

namespace zentrox {

class CollisionAction;
class Material;
class Renderer;
class RigidBody;

/// A shell that a creature falls into the battle in: it starts the creature high above its point, keeps its own
/// turn while it falls, and lets the creature go once it lands, dies or meets the stage. Then it fades and breaks away.
class Meteor : public CreatureStarter {
public:
    void SpawnPositionMod(Vector3& position) override { position.y += _meteorHeight; }
    /// Where the creature stands on the ground; empty once the shell has let it go, or the creature is gone.
    std::optional<Vector3> groundPoint() const;
    /// Still holds its creature.
    bool isHolding() const { return static_cast<bool>(_body); }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    /// Lets the creature go, and starts to fade.
    void Release();
    /// The shell's own contact with an object of the creature's.
    virtual void OnCreatureContact(const Collision& collision);
    /// Runs once the shell has faded: the plain one vanishes.
    virtual Routine OnBreak();

    float _meteorHeight = 10;
    Quaternion _rot;

private:
    Routine Fadeout();

    Ref<Renderer> _renderer;
    AssetRef<Material> _material;
    Color _color;
    Ref<CollisionAction> collisionAction;
};

/// Bursts into pieces that fly apart and vanish.
class MeteorPhysics : public Meteor {
protected:
    void ListFields(FieldList& fields) override;
    Routine OnBreak() override;

private:
    std::vector<Ref<SceneObject>> _preObjects;
    std::vector<Ref<RigidBody>> _afterObjects;
    float _effectTime = 2;   ///< seconds
    float _breakSpeed = 20;  ///< units a second
};

/// Turns with its creature, and lets it go only where the creature meets the stage.
class MeteorTransporter : public Meteor {
protected:
    void OnLateFrame() override {}
};

/// A cart that rides down apart from its creature and tips onto its side where it lands.
class MeteorTrolley : public Meteor, public ContactListener {
public:
    void OnContactBegin(const Collision& collision) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Routine Turn();

    Ref<RigidBody> _cart;
    float _turnForce = 10;
    bool _done = false;
};

/// A shell that the stage's meteor gimmick reacts to for as long as it is there.
class GimmickMeteor : public Meteor {
protected:
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace zentrox
