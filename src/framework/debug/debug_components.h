#pragma once

#include "engine/assets/asset.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

// Aids that act only where a developer puts them into a scene.

class Material;
class Text;

/// Freezes the game, and lets it run only while N is held.
class DeltaTimeSet : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override { Time::SetScale(0); }
    void OnFrame() override;

private:
    float _timeScale = 1;
};

/// Paints damage marks where the mouse points, to try out the damage shader.
class RaycastMousePoint : public Component {
public:
    /// `point` is in the space of the object that is hit. The oldest mark makes room.
    void AddPoint(Vector3 point, float hitRadius, float dirt, float burn, float heat, float clip);

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    static constexpr size_t kMarkCount = 10;

    AssetRef<Material> _targetMaterial;

    std::array<Vector4, kMarkCount> _points;
    std::array<Vector4, kMarkCount> _data;
    size_t _counter = 0;
    float _hitTimer = 0;
};

/// Shows the frames run each second of the machine's clock. It hides itself as it starts.
class DispFps : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Text> _text;

    double _countStart = 0;
    int _frameCount = 0;
};

/// A screen of debug read-outs, whose button it hides as it starts.
class StaticDebug : public SingletonBehaviour<StaticDebug> {
public:
    bool IsEnabled() const { return _screen->activeSelf(); }
    void SetIsEnabled(bool shown) { _screen->SetActive(shown); }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override { _button->SetActive(false); }

private:
    Ref<SceneObject> _screen;
    Ref<SceneObject> _button;
};

}  // namespace zentrox
