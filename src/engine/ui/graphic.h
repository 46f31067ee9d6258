#pragma once

#include <array>

#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_rect.h"

namespace zentrox {

class Material;

/// Something drawn in its object's rectangle. A subclass makes the triangles, and they are kept until it changes.
class Graphic : public Component {
public:
    UiRect& uiRect() const { return _uiRect ? *_uiRect : UiRect::Of(object()); }

    Color color() const { return _color; }
    void SetColor(Color color);
    /// Multiplies the colour. It belongs to the control that this graphic shows the state of.
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    /// Empty for the usual shader.
    const AssetRef<Material>& material() const { return _material; }
    void SetMaterial(AssetRef<Material> material) { _material = std::move(material); }

    /// Keeps pointers from what lies behind it. Controls and other listeners do so without this.
    bool blocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks) { _blocksPointer = blocks; }

    const UiMesh& mesh();
    /// Has `BuildMesh` called again before the next picture.
    void InvalidateMesh() { _isMeshStale = true; }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { _uiRect = UiRect::Of(object()); }
    void OnFieldsChanged() override { InvalidateMesh(); }

    /// Adds triangles for the rectangle `rect`, in the graphic's colour.
    virtual void BuildMesh(UiMesh& mesh, Rect rect) = 0;
    /// Whether something that gives no notice has changed since the last `BuildMesh`.
    virtual bool isOutdated() const { return false; }

    /// Sets a field that the mesh depends on.
    template <class T>
    void Change(T& field, T value) {
        if (!(field == value)) {
            field = std::move(value);
            InvalidateMesh();
        }
    }

private:
    void ShadeAndSlant(Rect rect);

    Color _color = Color::white;
    std::array<Color, 2> _shadeDown{Color::white, Color::white};    ///< multiplies the colour, from top to bottom
    std::array<Color, 2> _shadeAcross{Color::white, Color::white};  ///< likewise, from left to right
    float _slant = 0;                                               ///< units to the right for each unit up
    AssetRef<Material> _material;
    bool _blocksPointer = false;

    Ref<UiRect> _uiRect;
    Color _tint = Color::white;
    UiMesh _mesh;
    Rect _meshRect;
    bool _isMeshStale = true;
};

}  // namespace zentrox
