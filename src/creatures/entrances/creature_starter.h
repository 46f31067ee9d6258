#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;
class DisposedGadget;
class Dragon;
class Material;
class ParticleController;
class Shader;

/// How a creature enters a battle that is under way. A copy of the entrance is put below the creature, takes hold of
/// it as it starts, and lets go when the entrance is over.
class CreatureStarter : public Component {
public:
    /// These two are asked of the template, before the creature is made. The first says whether the spawn point is to
    /// be dropped onto the ground.
    virtual bool needCast() const { return true; }
    virtual void SpawnPositionMod(Vector3& /*position*/) {}

protected:
    void OnStart() override;

    void CrearureRelease();

    Ref<CreatureBody> _body;
};

/// Appears in a glow that fades over one second.
class CreatureStarterShine : public CreatureStarter {
public:
    static constexpr Color spawnColor{2.8f, 2.8f, 0, 1};

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Routine Fadeout();

    AssetRef<Shader> _shader;  ///< while it glows; the standard lit one by default
    std::vector<AssetRef<Material>> _materials;
    std::vector<AssetRef<Shader>> _originalShader;
};

/// Appears in a glow, and takes up a gadget that lies in the stage.
class CreatureStarterEquip : public CreatureStarterShine {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Routine EquipExec();

    Ref<DisposedGadget> _disposedGadget;
    int _right = 0;
};

/// Rises out of the ground, up to the height of its effect.
class CreatureStarterUnderGround : public CreatureStarter {
public:
    bool needCast() const override { return false; }
    void SpawnPositionMod(Vector3& position) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    float _upSpeed = 5;  ///< units a second
    Ref<ParticleController> _effects;
    Ref<ParticleController> _effectInstance;
    Vector3 _pos;  ///< where it comes out; a field, so that the template hands it to its copy
    bool isDone = false;
};

/// Is carried in by the stage's dragon.
class CreatureStarterDragon : public CreatureStarter {
public:
    void SpawnPositionMod(Vector3& position) override;

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<Dragon> _dragon;
};

}  // namespace zentrox
