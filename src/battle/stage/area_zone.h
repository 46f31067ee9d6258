#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/component.h"

namespace zentrox {

class AudioSource;
class Camera;
class CreatureBody;
class Material;
class Renderer;

/// Draws the zone's wall for one camera, and sounds the alarm while that camera's creature is outside it.
class AreaZone : public Component {
public:
    /// `body` may be empty.
    void SetCamera(Ref<Camera> camera, Ref<CreatureBody> body);

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnLateFrame() override;

private:
    Ref<Renderer> _renderer;
    Ref<AudioSource> _damageAudio;

    AssetRef<Material> _material;
    Ref<Camera> _parentCamera;
    Ref<CreatureBody> _body;
};

}  // namespace zentrox
