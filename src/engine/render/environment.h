#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class Material;

/// The air and light of a place.
struct Atmosphere {
    /// What falls on surfaces that face up, sideways and down.
    Color ambientSky{0.58f, 0.65f, 0.78f};
    Color ambientEquator{0.54f, 0.56f, 0.62f};
    Color ambientGround{0.52f, 0.46f, 0.4f};

    /// Drawn behind everything and mirrored by glossy surfaces. Without one the sky is a clear day's.
    AssetRef<Material> sky;

    Color fogColor{0.76f, 0.9f, 1.0f};
    float fogStart = 40;
    /// The distance past `fogStart` that hides half of a thing. At 0 there is no fog.
    float fogHalfDistance = 0;
    float fogOpacity = 1;  ///< the most that fog may hide

    /// How far from a camera shadows reach. The shorter, the crisper they are.
    float shadowDistance = 60;
};

/// Gives a scene its atmosphere. Of several enabled ones the newest holds.
class Environment : public Component {
public:
    /// The atmosphere in force, which the game may change. There is a default one for scenes without an environment.
    static Atmosphere& current();

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Atmosphere _atmosphere;
};

}  // namespace zentrox
