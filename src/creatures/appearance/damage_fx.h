#pragma once

#include <array>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class Collider;
class Material;
class Renderer;
class RigidBody;

/// Paints the last few hits on a renderer, as spots that glow, blacken and fade. Its shader draws them from two arrays.
class DamageFX : public Component {
public:
    static constexpr size_t TotalPoints = 10;

    void DealDamage(Ref<Collider> hitCollider, Ref<RigidBody> hitRigidbody, const Vector3& point, float hitRadius,
                    float dirt = 1, float burn = 1, float heat = 1, float clip = 0);
    /// For a point that is in the renderer's space already.
    void Hit(const Vector3& point, float hitRadius, float dirt, float burn, float heat, float clip);
    void Clear();

    /// The renderer on which the marks are painted.
    Ref<Renderer> renderer() const { return _renderer; }
    /// The renderer's own materials, from the second frame on.
    const std::vector<AssetRef<Material>>& cachedMaterials() const { return _cachedMaterials; }

protected:
    struct Mark {
        Vector3 point;
        float radius;
        Vector4 data;  ///< dirt, heat, burn and clip, as the shader takes them
    };

    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnLateFrame() override;

    /// The materials have been taken.
    virtual void OnReady() {}
    /// A hit on a collider below the object, or on the moving part `child`.
    virtual void HitChild(const Mark& mark, Ref<Transform> child);

    /// Where the shader measures from: a skinned mesh's root bone, or else the renderer itself.
    const Transform& markSpace() const;
    Vector3 ToMarkSpace(Vector3 point) const;
    /// A plain mesh's marks, unlike a skinned one's, are measured in its scaled space.
    bool isMarkSpaceScaled() const;
    /// Shrinks a hit's radius with the mark space, so that a mark keeps its size on a stretched mesh.
    float hitScale() const;
    /// Takes the oldest slot, and returns it.
    size_t AddPoint(const Mark& mark);
    void MovePoint(size_t slot, Vector3 point);
    bool isFading() const { return static_cast<bool>(_fading); }

private:
    Routine Fade();
    /// False when nothing was left to fade.
    bool FadeOneTick();
    void ForEachTarget(const std::function<void(Material&)>& write) const;

    Ref<Renderer> _renderer;                ///< by default the one on this object
    std::vector<Ref<Renderer>> _renderers;  ///< are given the same materials
    float DecayTickRate = 0.25f;            ///< seconds
    float _radiusMul = 1;
    int _targetSubmesh = -1;  ///< the one material to mark; -1 for all

    std::vector<AssetRef<Material>> _cachedMaterials;
    std::array<Vector4, TotalPoints> _points{};
    std::array<Vector4, TotalPoints> _data{};
    size_t _counter = 0;
    bool _pointDirty = false;
    bool _dataDirty = false;
    RoutineHandle _fading;
};

/// The same for a skinned mesh, where each mark stays on the limb that was hit.
class DamageFXSkined : public DamageFX {
protected:
    void OnLateFrame() override;
    void HitChild(const Mark& mark, Ref<Transform> child) override;

private:
    std::array<Ref<Transform>, TotalPoints> _pointChilds;
    std::array<Vector3, TotalPoints> _localPoints;
};

}  // namespace zentrox
