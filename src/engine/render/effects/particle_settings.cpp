/*
 * Connects the particle settings with the keys and values of content, where a range is written as
 * a pair of numbers.
 */
#include "engine/render/effects/particle_settings.h"

#include "engine/assets/mesh.h"

namespace zentrox {

// Borrows the reading of a Vector2, so [2, 5] becomes a min of 2 and a max of 5.
void FieldCodec<FloatRange>::Read(FloatRange& value, const Json& json, const ReadContext& context) {
    Vector2 ends;
    FieldCodec<Vector2>::Read(ends, json, context);
    value = {ends.x, ends.y};
}

// Writes a pair even when both ends are equal: a range made from 3 comes out as [3, 3].
Json FieldCodec<FloatRange>::Write(const FloatRange& value) { return Json::Array{value.min, value.max}; }

void ParticleSettings::ListFields(FieldList& fields) {
    // The strings are the names that content uses. A member can be renamed freely, but a changed
    // string no longer matches content written with the old one.
    fields.Add("duration", duration);
    fields.Add("delay", delay);
    fields.Add("loop", loop);
    fields.Add("playOnEnable", playOnEnable);
    fields.Add("realTime", realTime);
    fields.Add("localSpace", localSpace);
    fields.Add("burst", burst);
    fields.Add("rate", rate);
    fields.Add("ratePerDistance", ratePerDistance);
    fields.Add("maxParticles", maxParticles);
    fields.Add("shape", shape);
    fields.Add("radius", radius);
    fields.Add("angle", angle);
    fields.Add("box", box);
    fields.Add("lifetime", lifetime);
    fields.Add("speed", speed);
    fields.Add("size", size);
    fields.Add("maxViewShare", maxViewShare);
    fields.Add("rotation", rotation);
    fields.Add("spin", spin);
    fields.Add("color", color);
    fields.Add("colorVariety", colorVariety);
    fields.Add("gravity", gravity);
    fields.Add("drag", drag);
    fields.Add("drift", drift);
    fields.Add("swirl", swirl);
    fields.Add("turbulence", turbulence);
    fields.Add("sizeOverLife", sizeOverLife);
    fields.Add("colorOverLife", colorOverLife);
    fields.Add("facing", facing);
    fields.Add("stretch", stretch);
    fields.Add("mesh", mesh);
}

}  // namespace zentrox
