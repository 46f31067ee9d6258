/*
 * Photographs one subject under a temporary root object. TakePicture checks the shot, sets a high
 * quality level and has a Set spawn the subject, collect its outline, place a camera, and add an
 * environment and a sun where the subject brings none. The order matters: the outline is taken
 * after the particles have run, and the sun and the clipping planes depend on where the camera
 * ended up. An error logged along the way is turned into an exception.
 */
#include "engine/render/studio/studio.h"

#include "engine/assets/mesh.h"
#include "engine/render/camera.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/render/environment.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_texture.h"
#include "engine/render/studio/subject.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/object_builder.h"

namespace zentrox {
namespace {

constexpr float kUsualYaw = 32;  // degrees
constexpr float kUsualPitch = 20;
constexpr float kFittedFieldOfView = 26;
constexpr float kFilledShare = 0.92f;  // of the picture, at a zoom of 1
constexpr int kLargestSize = 4096;

/// The points that have to be in the picture.
std::vector<Vector3> Outline(const SceneObject& subject) {
    std::vector<Vector3> points;
    for (const Ref<Renderer>& renderer : subject.GetComponentsInChildren<Renderer>()) {
        const std::optional<Bounds> bounds = renderer->enabled() ? renderer->bounds() : std::nullopt;
        if (!bounds) {
            continue;
        }
        // Vertices give a closer fit than the corners of a box. For a skinned mesh they come out
        // as its bones pose them.
        if (const Ref<MeshRenderer> model = renderer.As<MeshRenderer>()) {
            for (size_t vertex = 0; vertex < model->mesh()->positions.size(); ++vertex) {
                points.push_back(model->VertexInWorld(vertex));
            }
            continue;
        }
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the number choose the side on each axis: corner 5 is binary 101,
            // which gives the share (1, 0, 1), so greatest x and z but least y.
            const Vector3 share{float(corner & 1), float(corner >> 1 & 1), float(corner >> 2)};
            points.push_back(bounds->min + Scale(bounds->size(), share));
        }
    }
    // Callers read front() of the result, and the camera fit would be left with infinities.
    if (points.empty()) {
        throw DataError("the subject has nothing to draw");
    }
    return points;
}

/// Backs the camera off until the edges of its view just touch the points, which leaves them centred.
void FitCamera(Camera& camera, Quaternion rotation, std::span<const Vector3> points, float zoom) {
    // The slope is how far the view widens for each unit of depth, reduced so that a margin
    // remains around the subject.
    const float slopeUp = std::tan(camera.fieldOfView() * kDegToRad / 2) * kFilledShare;
    const Vector2 slopes{slopeUp * camera.aspect(), slopeUp};

    Vector3 eye{0, 0, kInfinity};
    for (const int axis : {0, 1}) {
        float high = -kInfinity;
        float low = kInfinity;
        for (const Vector3 point : points) {
            const Vector3 local = rotation.inverse() * point;
            // Slides each point along the edge of the view to depth 0 in the camera's frame. The
            // extremes then say where the eye must stand: points at x = -1 and 1 with z = 0 and a
            // slope of 0.25 give high 1 and low -1, so the eye goes to x = 0, z = -4.
            high = std::max(high, local[axis] - slopes[axis] * local.z);
            low = std::min(low, local[axis] + slopes[axis] * local.z);
        }
        eye[axis] = (high + low) / 2;
        // Each axis asks for its own distance, and the one further back wins, so the other axis
        // has room to spare.
        eye.z = std::min(eye.z, (low - high) / (2 * slopes[axis]));
    }
    camera.transform().SetPose(rotation * eye, rotation);
    // Comes after the fit, which needs the full angle. The camera stays where it is and only the
    // angle narrows: 26 degrees at a zoom of 2 become 13.
    camera.SetFieldOfView(camera.fieldOfView() / zoom);
}

void PlaceCamera(Camera& camera, const Shot& shot, const SceneObject& subject, std::span<const Vector3> outline) {
    const Quaternion roll = Quaternion::Euler(0, 0, shot.roll);
    const Ref<Camera> own = subject.GetComponentInChildren<Camera>();
    if (shot.eye) {
        // A camera placed by hand ignores the zoom.
        camera.SetFieldOfView(shot.fieldOfView.value_or(camera.fieldOfView()));
        camera.transform().SetPose(*shot.eye, Quaternion::Look(shot.target - *shot.eye) * roll);
    } else if (own && !shot.yaw && !shot.pitch) {
        camera.SetFieldOfView(shot.fieldOfView.value_or(own->fieldOfView()) / shot.zoom);
        camera.transform().SetPose(own->transform().position(), own->transform().rotation() * roll);
    } else {
        // At a yaw of 0 the camera is turned by 180 degrees to face the subject's front, and the
        // usual 32 gives 148. If only one angle is given, the other takes its usual value.
        const Quaternion look =
            Quaternion::Euler(shot.pitch.value_or(kUsualPitch), 180 - shot.yaw.value_or(kUsualYaw), 0);
        camera.SetFieldOfView(shot.fieldOfView.value_or(kFittedFieldOfView));
        FitCamera(camera, look * roll, outline, shot.zoom);
    }
}

/// One subject with whatever it takes to photograph it, all gone again afterwards.
class Set {
public:
    explicit Set(const Shot& shot) : _shot(shot), _root(SceneObject::Create("Studio")) {}

    ~Set() {
        // Also runs when Shoot throws, so a failed picture leaves no objects behind.
        DestroyNow(_root);
        Lifecycle::EndFrame();
    }

    Picture Shoot() {
        AddSubject();
        const std::vector<Vector3> outline = Outline(*_subject);
        // Starts from a real point, so the box encloses nothing but the outline.
        _extent = {outline.front(), outline.front()};
        for (const Vector3 point : outline) {
            _extent.Enclose(point);
        }

        _camera = Add("Camera")->AddComponent<Camera>();
        _camera->SetTarget(std::make_shared<RenderTexture>(_shot.size[0], _shot.size[1]));
        PlaceCamera(*_camera, _shot, *_subject, outline);
        if (!_subject->GetComponentInChildren<Environment>()) {
            AddBackdrop();
        }
        // Only a sun counts here; a subject with other lights still gets one.
        if (std::ranges::none_of(_subject->GetComponentsInChildren<Light>(),
                                 [](const Ref<Light>& light) { return light->kind() == Light::Kind::Sun; })) {
            AddSun();
        }
        ReachTheSubject();

        Graphics::Draw(*_camera);
        return _camera->target()->ToPicture();
    }

private:
    Ref<SceneObject> Add(std::string name) const { return SceneObject::Create(std::move(name), _root->transform()); }

    void AddSubject() {
        _subject = ObjectBuilder::Spawn(DescribeSubject(_shot), _root->transform());
        // Multiplied from the left, so the shot turns the subject on top of the rotation it
        // already has.
        _subject->transform().SetRotation(_shot.rotation * _subject->transform().rotation());

        const std::vector<Ref<ParticleEmitter>> emitters = _subject->GetComponentsInChildren<ParticleEmitter>();
        // Plays the time in fixed frames instead of one long step. A time that rounds to no frames
        // leaves the emitters as spawned.
        for (int frame = 0; frame < RoundToInt(_shot.time * Time::kFramesPerSecond); ++frame) {
            for (const Ref<ParticleEmitter>& emitter : emitters) {
                emitter->Advance(Time::kFrameSeconds);
            }
        }
    }

    void AddBackdrop() {
        Add("Environment")->AddComponent<Environment>();
        _camera->SetClear(Camera::Clear::Color);
        _camera->SetBackground(_shot.background);
        if (_shot.floor) {
            const Ref<MeshRenderer> floor = Add("Floor")->AddComponent<MeshRenderer>();
            floor->SetMesh(Assets::Load<Mesh>("studio/floor"));
            floor->SetCastsShadows(false);
            // Lies under the middle of the subject, at the height of its lowest point.
            floor->transform().SetPosition({_extent.center().x, _extent.min.y, _extent.center().z});
            // Grows with the diagonal: a subject of 2 by 3 by 6 has one of 7, so the scale is 4.2.
            floor->transform().SetLocalScale(Vector3::one * (_extent.size().magnitude() * 0.6f));
        }
    }

    /// Over the photographer's left shoulder, from whichever side the picture is taken.
    void AddSun() {
        const Ref<Light> sun = Add("Sun")->AddComponent<Light>();
        sun->SetKind(Light::Kind::Sun);
        sun->SetColor({1, 0.96f, 0.88f});
        sun->SetIntensity(1.1f);
        // Multiplied from the right, so the angles are taken in the camera's own frame and a roll
        // of the camera turns the light as well.
        sun->transform().SetRotation(_camera->transform().rotation() * Quaternion::Euler(30, 38, 0));
    }

    /// A fitted camera may stand further off, or nearer, than any in the game.
    void ReachTheSubject() {
        const Vector3 eye = _camera->transform().position();
        // This is 0 when the eye is inside the box.
        const float gap = Distance(eye, _extent.ClosestPoint(eye));
        const float farSide = gap + 3 * _extent.size().magnitude();
        // A distant camera gets a distant near plane, which saves depth precision: a gap of 100
        // and a diagonal of 10 give a far plane of 130 and a near plane of at least 5. With no
        // gap, the near plane is the camera's own, capped at a thousandth of the far one.
        _camera->SetPlanes(std::max(gap / 20, std::min(farSide / 1000, _camera->nearPlane())), farSide);
        // Makes up for the empty stretch before the subject. An added environment must exist by
        // now to receive this.
        Environment::current().shadowDistance += 3 * gap;
    }

    // A reference, so the shot has to outlive the set.
    const Shot& _shot;
    Ref<SceneObject> _root;
    Ref<SceneObject> _subject;
    Ref<Camera> _camera;
    Bounds _extent;
};

}  // namespace

Picture TakePicture(const Shot& shot) {
    // The zoom is a divisor further down, so 0 must not get through.
    if (std::ranges::min(shot.size) < 1 || std::ranges::max(shot.size) > kLargestSize || shot.zoom <= 0) {
        throw DataError(Format("the size must be from 1 to {0}, and the zoom above 0", kLargestSize));
    }
    RenderQuality quality;
    quality.resolutionScale = 2;
    quality.antiAliasing = AntiAliasing::Edges;
    quality.softShadows = true;
    quality.lampCount = 8;
    // The level is global, so whatever is drawn later gets it too, until Use is called again.
    RenderQuality::Use(quality);

    const int errorsBefore = Log::errorCount();
    // The temporary set is destroyed at the end of this statement, so errors logged while it is
    // taken down count as well.
    Picture picture = Set(shot).Shoot();
    if (Log::errorCount() > errorsBefore) {
        throw DataError("drawing it logged an error");
    }
    return picture;
}

}  // namespace zentrox
