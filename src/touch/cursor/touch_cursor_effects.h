#pragma once

#include "engine/scene/component.h"
#include "framework/pools/simple_pool.h"

namespace zentrox {

class Animator;
class Image;
struct Touch;

/// A mark of the touch cursor. It lasts for as long as its finger is reported.
class UITouchCursorEffBase : public Component {
public:
    virtual void UpdateEff(const Touch& touch);
    /// Once this is false, the mark goes back to its pool.
    virtual bool isActive() const { return updated > 0; }
    void MoveTo(Vector2 position) { transform().SetPosition({position.x, position.y, 0}); }

    int fingetId = 0;

protected:
    void OnEnable() override { updated = kGraceFrames; }
    void OnFrame() override { updated = std::max(updated - 1, 0); }

private:
    static constexpr int kGraceFrames = 2;

    int updated = 1;  ///< frames left
};

/// A burst that stays until it has played out. Canvases draw no emitters, so its particles are animated pictures.
class UITouchCursorEffParticle : public UITouchCursorEffBase {
public:
    bool isActive() const override;

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Animator> _particleSystem;
};

/// A trail of pictures that grow behind a finger.
class UITouchCursorEffect : public UITouchCursorEffBase {
public:
    void UpdateEff(const Touch& touch) override;
    bool isActive() const override { return _pool.activeCount() > 0; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override { Emit(); }
    void OnFrame() override;

private:
    static constexpr float _interval = 0.1f;          ///< seconds
    static constexpr float PARTICLE_LIFETIME = 0.2f;  ///< seconds

    struct Particle {
        void SetActive(bool active);
        void SetPosition(Vector3 position);
        /// False once its life is over.
        bool Update(float delta);

        Ref<Image> _image;
        float _lifetime = PARTICLE_LIFETIME;
    };

    void Emit();

    Ref<Image> _original;
    SimplePool<std::shared_ptr<Particle>> _pool;
    float _time = 0;  ///< seconds towards the next particle
};

}  // namespace zentrox
