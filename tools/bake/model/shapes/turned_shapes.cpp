/*
 * Builds solids by turning a profile of radius and height round the y axis. Profiles run upwards
 * on the outside, or the result is turned inside out, and Turn makes one ring per profile point
 * for SkinRings to join. Turning holds the settings the makers share, and a recipe that is not a
 * map keeps their defaults.
 */
#include "bake/model/shapes/curve.h"
#include "bake/model/shapes/shapes.h"

namespace zentrox::bake {
namespace {

/// How a profile is carried round the y axis.
struct Turning {
    Turning(const Recipe& recipe, int usualSides) : sides(usualSides) {
        if (recipe.isMap()) {
            sides = ReadCount(recipe["sides"], usualSides, 3);
            laps = recipe["arc"].Float(360) / 360;
            squareness = recipe["squareness"].Float(2);
        }
    }

    int sides;
    float laps = 1;
    float squareness = 2;
};

/// `profile` is of [radius, y] and runs upwards on the outside.
Geometry Turn(const std::vector<glm::vec2>& profile, const Turning& turning, glm::vec3 scale = glm::vec3(1.0f)) {
    std::vector<std::vector<glm::vec3>> rings;
    std::vector<float> alongs;
    for (size_t index = 0; index < profile.size(); ++index) {
        const glm::vec2 point = profile[index];
        alongs.push_back(index == 0 ? 0 : alongs.back() + glm::distance(point, profile[index - 1]));
        std::vector<glm::vec3>& ring = rings.emplace_back();
        for (int side = 0; side <= turning.sides; ++side) {
            // `fract` brings a full lap back to 0, so that the ring's last point equals its first.
            const float turn = glm::fract(turning.laps * static_cast<float>(side) / static_cast<float>(turning.sides));
            const glm::vec2 around = Superellipse(turn, turning.squareness) * point.x;
            // Turn 0 faces +z and a quarter lap faces +x.
            ring.push_back(glm::vec3(around.y, point.y, around.x) * scale);
        }
    }
    // The divisor is itself the last entry, so it is changed last and ends at 1.
    for (float& along : alongs) {
        along /= alongs.back();
    }
    return SkinRings(rings, alongs);
}

}  // namespace

Geometry MakeLathe(const Recipe& recipe) {
    std::vector<glm::vec2> profile = ReadProfile(recipe["profile"], ReadCount(recipe["steps"], 1, 1));
    float volume = 0;
    for (size_t index = 1; index < profile.size(); ++index) {
        // Sums twice the signed area between profile and axis: (1, 0) to (1, 2) gives 4, and the
        // reverse gives -4.
        volume += (profile[index].x + profile[index - 1].x) * (profile[index].y - profile[index - 1].y);
    }
    Geometry lathe = Turn(profile, Turning(recipe, 24));
    if (volume < 0) {
        lathe.TurnInsideOut();
    }
    return lathe;
}

Geometry MakeSphere(const Recipe& recipe) {
    const Turning turning(recipe, 20);
    // The profile covers half a lap, so it takes half the sides; 3 sides still get 2 steps.
    const int steps = std::max(turning.sides / 2, 2);
    std::vector<glm::vec2> profile;
    for (int step = 0; step <= steps; ++step) {
        profile.push_back(
            Superellipse(0.5f * static_cast<float>(step) / static_cast<float>(steps) - 0.25f, turning.squareness));
    }
    return Turn(profile, turning, (recipe.isMap() ? recipe["radius"] : recipe).Vec3());
}

Geometry MakeCylinder(const Recipe& recipe) {
    const float half = recipe["height"].Float() / 2;
    const glm::vec2 foot(recipe["radius"].Float(), -half);
    const glm::vec2 head(recipe["top"].Float(foot.x), half);
    const float bevel = std::min(recipe["bevel"].Float(0), half);
    const glm::vec2 slope = glm::normalize(head - foot) * bevel;

    // Radius 1, height 2 and bevel 0.1 give (0, -1), (0.9, -1), (1, -0.9), (1, 0.9), (0.9, 1), (0,
    // 1). The bevel is at most half the height, so the two never cross on the side.
    std::vector<glm::vec2> profile = {{0, -half}, {std::max(foot.x - bevel, 0.0f), -half}, foot + slope};
    profile.insert(profile.end(), {head - slope, {std::max(head.x - bevel, 0.0f), half}, {0, half}});
    return Turn(profile, Turning(recipe, 20));
}

Geometry MakeTorus(const Recipe& recipe) {
    const glm::vec2 centre(recipe["radius"].Float(), 0);
    const glm::vec2 thickness = recipe["thickness"].Vec2() / 2.0f;
    const int steps = ReadCount(recipe["steps"], 10, 3);
    std::vector<glm::vec2> profile;
    for (int step = 0; step <= steps; ++step) {
        // Subtracting starts the loop at the inner edge and takes it underneath and up the
        // outside, as Turn expects. `step % steps` makes the last point repeat the first exactly.
        profile.push_back(centre - Superellipse(static_cast<float>(step % steps) / steps, 2) * thickness);
    }
    return Turn(profile, Turning(recipe, 28));
}

}  // namespace zentrox::bake
