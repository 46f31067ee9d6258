/*
 * Lays a recipe's layers over a base colour, in order, each seeing the result of those before it.
 * A layer's mask gives its strength or its place in a colour ramp, and `where` limits its reach.
 * At gathers colour and bump, while RiseAt separately sums displacement from the same masks.
 */
#include "bake/paint/paint.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace zentrox::bake {
namespace {

glm::vec4 Pick(const std::vector<glm::vec4>& ramp, float share) {
    // The ramp must not be empty, which At ensures. With three colours, a share of 0.75 is place
    // 1.5, halfway between the second and the third; a share of 1 lands on the last, where the
    // clamped neighbour is the same colour.
    const float place = share * static_cast<float>(ramp.size() - 1);
    const size_t index = std::min(static_cast<size_t>(place), ramp.size() - 1);
    return glm::mix(ramp[index], ramp[std::min(index + 1, ramp.size() - 1)], place - static_cast<float>(index));
}

}  // namespace

Paint::Paint(const Recipe& recipe, Canvas canvas) : _color(recipe["color"].Rgba(glm::vec4(1.0f))) {
    for (const Recipe& layer : recipe["layers"].Items()) {
        _layers.push_back(ReadLayer(layer, canvas));
    }
}

Paint::Layer Paint::ReadLayer(const Recipe& recipe, Canvas canvas) {
    std::vector<glm::vec4> colors;
    for (const Recipe& color : recipe["ramp"].Items()) {
        colors.push_back(color.Rgba());
    }
    // A single `color` replaces a `ramp` if both are given.
    if (recipe["color"]) {
        colors = {recipe["color"].Rgba()};
    }
    // The mask reads its keys from the layer's own map. The names passed to Choice must keep the
    // order of Blend, since their position is cast to it. On a tile `raise` is not looked up, so
    // RejectUnreadKeys would report it as unknown.
    return {.mask = Mask(recipe, canvas),
            .where = Mask(recipe["where"], canvas),
            .colors = std::move(colors),
            .blend = static_cast<Blend>(recipe["blend"].Choice({"mix", "multiply", "add"})),
            .opacity = recipe["opacity"].Float(1),
            .bump = recipe["bump"].Float(0),
            .rise = canvas == Canvas::Surface ? recipe["raise"].Float(0) : 0};
}

Coat Paint::At(const Sample& sample, glm::vec4 under) const {
    Coat coat{under * _color};
    for (const Layer& layer : _layers) {
        // Layers that merely raise the surface are skipped without evaluating a mask.
        const float reach = layer.colors.empty() && layer.bump == 0 ? 0 : layer.where.At(sample);
        if (reach == 0) {
            continue;
        }
        const float value = layer.mask.At(sample);
        coat.bump += layer.bump * value * reach;
        if (layer.colors.empty()) {
            continue;
        }

        glm::vec4 color = Pick(layer.colors, value);
        if (layer.blend == Blend::Multiply) {
            color *= coat.color;
        } else if (layer.blend == Blend::Add) {
            color = glm::min(color + coat.color, 1.0f);
        }
        // One colour is laid on by the mask's value, but in a ramp that value has already chosen
        // the colour. At opacity 0.5, full reach and value 0.4, the strengths are 0.2 and 0.5.
        coat.color = glm::mix(coat.color, color, layer.opacity * reach * (layer.colors.size() == 1 ? value : 1));
    }
    return coat;
}

float Paint::RiseAt(const Sample& sample) const {
    float rise = 0;
    for (const Layer& layer : _layers) {
        rise += layer.rise == 0 ? 0 : layer.rise * layer.mask.At(sample) * layer.where.At(sample);
    }
    return rise;
}

bool Paint::hasBump() const {
    return std::ranges::any_of(_layers, [](const Layer& layer) { return layer.bump != 0; });
}

bool Paint::hasRise() const {
    return std::ranges::any_of(_layers, [](const Layer& layer) { return layer.rise != 0; });
}

void AppendColor(std::vector<uint8_t>& rgba, glm::vec4 color) {
    for (int channel = 0; channel < 4; ++channel) {
        rgba.push_back(static_cast<uint8_t>(std::lround(glm::clamp(color[channel], 0.0f, 1.0f) * 255)));
    }
}

void AppendNormal(std::vector<uint8_t>& rgba, glm::vec2 slope) {
    // A flat slope gives the normal (0, 0, 1), stored as 128, 128, 255.
    AppendColor(rgba, glm::vec4(glm::normalize(glm::vec3(-slope, 1)) * 0.5f + 0.5f, 1));
}

}  // namespace zentrox::bake
