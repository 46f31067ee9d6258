#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

/// The finishing of a picture. The values here are the game's look where no volume says otherwise.
struct PostSettings {
    float exposure = 0;  ///< stops
    float bloom = 0.6f;
    float bloomThreshold = 1.15f;  ///< 1 is white paper in the sun
    float temperature = 0;         ///< from -100, cold, to 100, warm
    float saturation = 1.06f;
    float contrast = 0.18f;  ///< from 0 to 1
    float vignette = 0;      ///< from 0 to 1
    float focusDistance = 10;
    float depthOfField = 0;  ///< from 0, all sharp, to 1
};

/// The settings that a volume changes; it leaves the empty ones alone.
class PostProfile : public DataAsset {
public:
    void BlendInto(PostSettings& settings, float weight) const;

    std::optional<float> exposure;
    std::optional<float> bloom;
    std::optional<float> bloomThreshold;
    std::optional<float> temperature;
    std::optional<float> saturation;
    std::optional<float> contrast;
    std::optional<float> vignette;
    std::optional<float> focusDistance;
    std::optional<float> depthOfField;

protected:
    void ListFields(FieldList& fields) override;
};

/// Lays a profile over the pictures of all cameras that use post-processing, by its weight and in rising priority.
class PostVolume : public Component {
public:
    /// What the enabled volumes come to.
    static PostSettings Blend();

    const AssetRef<PostProfile>& sharedProfile() const { return _profile; }
    void SetSharedProfile(AssetRef<PostProfile> profile);
    /// A copy that this volume has to itself, made on the first call.
    PostProfile& profile();

    float weight() const { return _weight; }
    void SetWeight(float weight) { _weight = weight; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AssetRef<PostProfile> _profile;
    bool _ownsProfile = false;
    float _weight = 1;
    int _priority = 0;
};

}  // namespace zentrox
