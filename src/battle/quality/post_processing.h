#pragma once

#include "engine/assets/asset.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Material;
class PostVolume;
class RenderTexture;

/// Gives a volume its profile from a bundle.
class PostProcessingVolumeLoader : public Component {
public:
    static constexpr std::string_view Variant = ".standalone";

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    Ref<PostVolume> _volume;
    std::string assetBudleName = "postprocessprofile";
    std::string assetName = "StagePostProcessProfile";
};

/// Scales the exposure of the scene's first volume by the brightness setting.
class PostProcessHome : public SingletonBehaviour<PostProcessHome> {
public:
    void UpdateGrading();

protected:
    void OnStart() override;

private:
    Ref<PostVolume> _adjustment;  ///< empty unless its profile sets an exposure
    float _originalPostExp = 0;
};

/// Marks the volume of the menus.
class PostProcessUI : public SingletonBehaviour<PostProcessUI> {
public:
    /// The UI is drawn after the bloom, so its setting has nothing to change.
    void UpdateBloom() {}
};

/// Sends its camera's picture through a material: into the output if it has one, or else on to the screen.
class RenderBlit : public Component {
public:
    void SetOutput(AssetRef<RenderTexture> output);

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AssetRef<Material> mat;
    AssetRef<RenderTexture> rt;
};

namespace URPUtil {

/// Adds the volume of the menus to the scene.
Routine LoadUIPostProcess();
/// Lets volumes apply to the camera of the canvas that `ui` lies on.
void SetPostProcessEnable(const Transform& ui);

}  // namespace URPUtil

}  // namespace zentrox
