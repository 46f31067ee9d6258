/*
 * Gathers stateless helpers for transforms, colliders, materials, screen areas and hashing. The
 * two functions that return a screen area give fractions of the screen and centre a picture of the
 * same wide aspect.
 */
#include "framework/util/util.h"

#include <openssl/evp.h>

#include "engine/assets/mesh.h"
#include "engine/physics/shape_colliders.h"
#include "engine/platform/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_rect.h"
#include "framework/math/vector_extensions.h"

namespace zentrox {
namespace {

constexpr float kWideAspect = 16.0f / 9;

}  // namespace

// Climbs from the child and lists what it passes, nearest first, leaving out the parent and the
// parent's direct child. With C under the parent and G under C, G gives {G} and C gives an empty
// list. No value means that the child is not below the parent at all.
std::optional<std::vector<Ref<Transform>>> Util::GetTransformChain(const Transform& parent, Ref<Transform> child) {
    std::vector<Ref<Transform>> chain;
    for (; child->parent(); child = child->parent()) {
        if (child->parent() == &parent) {
            return chain;
        }
        chain.push_back(child);
    }
    return std::nullopt;
}

// Ignores scale. A box counts as half its y size, so 3 gives 1.5, and an unlisted shape gives 0.
float Util::MinorRadius(const Collider& collider) {
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        return sphere->radius();
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        return capsule->radius();
    }
    const auto* box = dynamic_cast<const BoxCollider*>(&collider);
    return box ? box->size().y / 2 : 0;
}

float Util::Radius(const Collider& collider, Vector3 scale) {
    constexpr float kMeshRadius = 10;
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        return majorLength(scale * sphere->radius());
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        // The height is scaled only along the capsule's own axis, while the radius is measured
        // against the whole scale.
        return capsule->height() / 2 * scale[ToInt(capsule->axis())] + majorLength(scale * capsule->radius());
    }
    const auto* box = dynamic_cast<const BoxCollider*>(&collider);
    return box ? majorLength(Mul(box->size(), scale)) : kMeshRadius;
}

AssetRef<Mesh> Util::CopyMesh(const Mesh& mesh) { return std::make_shared<Mesh>(mesh); }

void Util::SetColorProperty(Renderer& renderer, Color color) {
    // This resets the whole property block, so other properties set earlier go along with the old
    // colour.
    renderer.properties() = {};
    renderer.properties().SetColor("_Color", color);
}

bool Util::isOneByteChar(std::string_view text) {
    // In UTF-8 each byte of a longer character is 0x80 or above. The byte must be unsigned, since
    // a negative char would pass the test. Empty text gives true.
    return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

void VqUtil::SetMaterial(SceneObject& object, const AssetRef<Material>& material, bool child) {
    for (const Ref<MeshRenderer>& renderer : object.GetComponents<MeshRenderer>()) {
        const AssetRef<Material> own = renderer->sharedMaterial();
        // Radar objects and additive materials keep their look; a renderer without a material is
        // given the new one.
        if (!object.HasTag("Radar") && !(own && own->blend() == Blend::Additive)) {
            renderer->SetSharedMaterials(Renderer::Materials(renderer->sharedMaterials().size(), material));
        }
    }
    if (child) {
        for (const auto& below : object.children()) {
            SetMaterial(*below, material, true);
        }
    }
}

void VqUtil::SetFloatMaterial(SceneObject& object, std::string_view name, float value) {
    for (const Ref<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(true)) {
        if (const AssetRef<Material> material = renderer->material()) {
            material->SetFloat(name, value);
        }
    }
}

Rect VqUtil::GetScrennRectRate(int player, int count) {
    const Vector2 screen = Screen::size();
    // Finds the largest 16:9 area that fits. A 2560 by 1080 screen is limited by its height, so
    // width becomes 0.75, height 1 and margin 0.125.
    const float usedHeight = std::min(screen.x / kWideAspect, screen.y);
    const float width = usedHeight * kWideAspect / screen.x;
    const float height = usedHeight / screen.y;
    const float margin = (1 - width) / 2;
    if (count <= 1) {
        return {margin, (1 - height) / 2, width, height};
    }

    // Players count from 0, and each gets half the screen's width with the margin halved too. On
    // that 2560 by 1080 screen, player 1 of 2 starts at (1 + 0.125) / 2 = 0.5625 and is 0.375 wide
    // and 0.5 high, which is still 16:9.
    const float x = (static_cast<float>(player) + margin) / 2;
    if (count == 2) {
        return {x, (1 - height / 2) / 2, width / 2, height / 2};
    }
    return {x, (1 - height) / 2, width / 2, height / 4};
}

std::string VqUtil::CalcMD5(std::string_view text) {
    std::array<unsigned char, 16> digest{};
    // EVP_Digest returns 0 on failure, and without this test the result would be the hex of an
    // unfilled digest.
    if (!EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw std::runtime_error("this system does not offer MD5");
    }
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : digest) {
        // The high half comes first: the byte 58 gives 3 and 10, written as "3a".
        hex += {kDigits[byte / 16], kDigits[byte % 16]};
    }
    return hex;
}

inline namespace OstrelExtension {

Vector3 GetSize(const Mesh& mesh) {
    Bounds bounds;
    for (const glm::vec3& position : mesh.positions) {
        bounds.Enclose({position.x, position.y, position.z});
    }
    return bounds.size();
}

void SetRect(UiRect& rect, const UiRect& source) {
    rect.SetPivot(source.pivot());
    rect.SetSize(source.size());
    rect.SetAnchor(source.anchor());
    rect.SetOffset(source.offset());
}

// Panel sizes are measured against a layout 1080 high. On a 2560 by 1080 screen a panel of 960 by
// 1080 starts at 0.125 and is 0.375 wide, half of the centred 16:9 picture.
Rect GetCameraRect(const UiRect& panel) {
    constexpr float kReferenceHeight = 1080;
    const float heightOverWidth = Screen::size().y / Screen::size().x;
    const Vector2 size = panel.size() / kReferenceHeight;
    return {(1 - kWideAspect * heightOverWidth) / 2, 0, size.x * heightOverWidth, size.y};
}

}  // namespace OstrelExtension

}  // namespace zentrox
