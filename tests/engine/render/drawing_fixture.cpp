/*
 * Makes the cameras and boxes that drawing tests share, and turns picture positions and colours
 * into pixels and tolerant matchers.
 */
#include "tests/engine/render/drawing_fixture.h"

#include "engine/assets/mesh.h"

namespace zentrox {

// GoogleTest finds this by argument lookup, so it must stay in Pixel's namespace. The casts print
// channels as numbers, not characters.
void PrintTo(const Pixel& pixel, std::ostream* stream) {
    *stream << Format("({0}, {1}, {2}, {3})", int{pixel.r}, int{pixel.g}, int{pixel.b}, int{pixel.a});
}

testing::Matcher<Pixel> LooksLike(Color color) {
    // Levels from 70 to 180 match neither case, and alpha is judged like the other channels.
    const auto level = [](float channel) {
        return channel > 0 ? testing::Matcher<uint8_t>(testing::Gt(180)) : testing::Lt(70);
    };
    return testing::FieldsAre(level(color.r), level(color.g), level(color.b), level(color.a));
}

Ref<Camera> DrawingTest::MakeCamera() {
    return Spawn(R"({"position": [0, 0, -10], "components": {"Camera": {"clear": "Color"}}})")->GetComponent<Camera>();
}

Ref<MeshRenderer> DrawingTest::MakeBox(Vector3 position, Color color, float size) {
    const Ref<MeshRenderer> box = Make<MeshRenderer>();
    box->SetMesh(Assets::Load<Mesh>("testing/showcase/crate"));
    box->SetSharedMaterial(Assets::Load<Material>("materials/unlit"));
    // Colours the box's own copy, so the loaded material stays as it is for others.
    box->material()->SetColor(color);
    box->transform().SetPosition(position);
    box->transform().SetLocalScale(Vector3::one * size);
    return box;
}

Pixel DrawingTest::At(const Picture& picture, float x, float y) {
    // Rows count from the top: in a 128 by 64 picture (0.75, 0.25) is column 96, row 48. Keep x
    // below 1 and y above 0 to stay inside.
    return picture.at(static_cast<int>(x * picture.width()), static_cast<int>((1 - y) * picture.height()));
}

}  // namespace zentrox
