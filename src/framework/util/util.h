#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/ref.h"

namespace zentrox {

class Collider;
class Material;
class Renderer;
class SceneObject;
class Transform;
class UiRect;
struct Mesh;

namespace Util {

/// The transforms from `child` upwards, without `parent` and its direct child. Nothing when `child` is not below it.
std::optional<std::vector<Ref<Transform>>> GetTransformChain(const Transform& parent, Ref<Transform> child);

/// How thick a collider is at its thinnest, before scaling; 0 for a mesh.
float MinorRadius(const Collider& collider);
/// A generous guess at how far a collider reaches from its centre.
float Radius(const Collider& collider, Vector3 scale);

/// A copy that may be changed.
AssetRef<Mesh> CopyMesh(const Mesh& mesh);
/// Tints one renderer, in place of any other values of its own. Its materials stay as they are.
void SetColorProperty(Renderer& renderer, Color color);

/// The text is plain ASCII.
bool isOneByteChar(std::string_view text);

}  // namespace Util

namespace VqUtil {

/// Gives a material to every part of an object's mesh and, with `child`, of all below it. Radar marks and glows keep
/// theirs.
void SetMaterial(SceneObject& object, const AssetRef<Material>& material, bool child);
/// Sets a property on every renderer's own material, on the object and below it.
void SetFloatMaterial(SceneObject& object, std::string_view name, float value);

/// The viewport of one of `count` players, in a 16:9 area fitted into the screen.
Rect GetScrennRectRate(int player, int count);

/// As 32 lower-case hexadecimal digits.
std::string CalcMD5(std::string_view text);

}  // namespace VqUtil

inline namespace OstrelExtension {

/// The size of the box around a mesh and its origin.
Vector3 GetSize(const Mesh& mesh);
/// Compares red and green only.
constexpr bool EqualRG(Color a, Color b) { return a.r == b.r && a.g == b.g; }

/// Copies the pivot, the size, the anchor and the offset.
void SetRect(UiRect& rect, const UiRect& source);
/// A viewport of a panel's size, at the bottom left of the screen's 16:9 middle.
Rect GetCameraRect(const UiRect& panel);

}  // namespace OstrelExtension

}  // namespace zentrox
