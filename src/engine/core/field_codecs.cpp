/*
 * Converts numbers, enums, text and small records of floats to and from JSON. Reading is generous:
 * vectors, colours and rectangles share `ReadChannels`, which takes an object by name, a list by
 * position or one number for all channels, and some types add short forms of their own. Writing is
 * strict and gives those records as objects with named fields. Values that do not fit are reported
 * by throwing `DataError`.
 */
#include "engine/core/field_codecs.h"

#include "engine/core/format.h"

namespace zentrox {
namespace {

/// A record of floats by name: the shared form of vectors, colours and rectangles.
using Channels = std::initializer_list<std::pair<std::string_view, float&>>;

// `Channels` only views a temporary array that dies with the call that wrote it, so it may be
// passed down but not stored.
FieldList ListOf(Channels channels) {
    FieldList fields;
    for (const auto& [name, value] : channels) {
        fields.Add(name, value);
    }
    return fields;
}

void ReadChannels(Channels channels, const Json& json, const ReadContext& context) {
    if (json.isObject()) {
        ListOf(channels).Read(json, context);
        return;
    }
    // A single number is tested first because it has no list to measure. A list must match
    // exactly: for a `Vector3`, `[1, 2]` throws, while `2` gives (2, 2, 2).
    if (!json.isNumber() && json.AsArray().size() != channels.size()) {
        throw DataError(Format("expected {0} numbers, found {1}", channels.size(), json.Dump()));
    }
    size_t index = 0;
    for (const auto& channel : channels) {
        // List items are matched by the order in which the caller names its channels, so
        // reordering those names changes what existing lists mean. Going through the float codec
        // lets items use its spelling of infinity. Channels are written one by one, so a throw
        // midway leaves the earlier ones changed.
        FieldCodec<float>::Read(channel.second, json.isNumber() ? json : json.AsArray()[index++], context);
    }
}

bool IsListOfThree(const Json& json) { return json.isArray() && json.AsArray().size() == 3; }

}  // namespace

// Both bounds are allowed: with 0 and 255, 255 passes and 256 throws.
int64_t ReadInteger(const Json& json, int64_t least, int64_t most) {
    const int64_t value = json.AsInt();
    if (value < least || value > most) {
        throw DataError(Format("{0} is not between {1} and {2}", value, least, most));
    }
    return value;
}

// A list combines its items with `|`, each read by this same function: names worth 1 and 4 give 5,
// and an empty list gives 0.
int64_t ReadEnum(const Json& json, const EnumTable& table) {
    if (json.isArray()) {
        int64_t bits = 0;
        for (const Json& flag : json.AsArray()) {
            bits |= ReadEnum(flag, table);
        }
        return bits;
    }
    // A number is taken as it stands, without a look at the table, so combined flags that have no
    // name of their own can be read.
    if (!json.isString()) {
        return json.AsInt();
    }
    if (const std::optional<int64_t> value = table.ValueOf(json.AsString())) {
        return *value;
    }
    constexpr size_t kLongestHint = 300;
    std::string names;
    for (const EnumTable::Entry& entry : table.entries()) {
        names += Format(" {0}", entry.name);
    }
    // The message lists the valid names in the order of their declaration, cut at 300 characters
    // to keep large enums readable.
    throw DataError(Format("{0} is not one of:{1}", json.Dump(), names.substr(0, kLongestHint)));
}

void FieldCodec<bool>::Read(bool& value, const Json& json, const ReadContext&) { value = json.AsBool(); }
Json FieldCodec<bool>::Write(const bool& value) { return value; }

void FieldCodec<float>::Read(float& value, const Json& json, const ReadContext& context) {
    // JSON has no number for infinity, so content spells it as a string. Outside content the same
    // string gets no special treatment and goes to `AsFloat`.
    if (context.isContent && json.isString() && (json.AsString() == "inf" || json.AsString() == "-inf")) {
        value = json.AsString() == "inf" ? kInfinity : -kInfinity;
    } else {
        value = json.AsFloat();
    }
}

Json FieldCodec<float>::Write(const float& value) { return value; }

void FieldCodec<double>::Read(double& value, const Json& json, const ReadContext&) { value = json.AsDouble(); }
Json FieldCodec<double>::Write(const double& value) { return value; }

void FieldCodec<std::string>::Read(std::string& value, const Json& json, const ReadContext& context) {
    if (json.isNull()) {
        value.clear();
    } else {
        // Content may leave the quotes off text that looks like a number; it is then kept as its
        // JSON text.
        value = context.isContent && json.isNumber() ? json.Dump() : json.AsString();
    }
}

Json FieldCodec<std::string>::Write(const std::string& value) { return value; }

void FieldCodec<Json>::Read(Json& value, const Json& json, const ReadContext&) { value = json; }
Json FieldCodec<Json>::Write(const Json& value) { return value; }

void FieldCodec<Vector2>::Read(Vector2& value, const Json& json, const ReadContext& context) {
    ReadChannels({{"x", value.x}, {"y", value.y}}, json, context);
}

Json FieldCodec<Vector2>::Write(const Vector2& value) { return Json::Object{{"x", value.x}, {"y", value.y}}; }

void FieldCodec<Vector3>::Read(Vector3& value, const Json& json, const ReadContext& context) {
    ReadChannels({{"x", value.x}, {"y", value.y}, {"z", value.z}}, json, context);
}

Json FieldCodec<Vector3>::Write(const Vector3& value) {
    return Json::Object{{"x", value.x}, {"y", value.y}, {"z", value.z}};
}

void FieldCodec<Vector4>::Read(Vector4& value, const Json& json, const ReadContext& context) {
    ReadChannels({{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}}, json, context);
}

Json FieldCodec<Vector4>::Write(const Vector4& value) {
    return Json::Object{{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}};
}

void FieldCodec<Quaternion>::Read(Quaternion& value, const Json& json, const ReadContext& context) {
    // Three items are Euler angles; anything else is read as the raw components, with `w` last in
    // a list. The components are stored as given, without normalising.
    if (IsListOfThree(json)) {
        Vector3 angles;
        FieldCodec<Vector3>::Read(angles, json, context);
        value = Quaternion::Euler(angles);
    } else {
        ReadChannels({{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}}, json, context);
    }
}

Json FieldCodec<Quaternion>::Write(const Quaternion& value) {
    return FieldCodec<Vector4>::Write({value.x, value.y, value.z, value.w});
}

void FieldCodec<Color>::Read(Color& value, const Json& json, const ReadContext& context) {
    if (json.isString()) {
        const std::optional<Color> color = Color::FromHex(json.AsString());
        // Checked before the assignment, so a malformed string leaves the old colour in place.
        if (!color) {
            throw DataError("expected \"#rrggbb\" or \"#rrggbbaa\", found " + json.Dump());
        }
        value = *color;
    } else if (json.isNumber() || IsListOfThree(json)) {
        // The three-channel form does not touch alpha, so it is set here or an earlier value would
        // linger. The number 0.5 becomes an opaque grey: (0.5, 0.5, 0.5, 1).
        value.a = 1;
        ReadChannels({{"r", value.r}, {"g", value.g}, {"b", value.b}}, json, context);
    } else {
        ReadChannels({{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}}, json, context);
    }
}

Json FieldCodec<Color>::Write(const Color& value) {
    return Json::Object{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
}

void FieldCodec<Rect>::Read(Rect& value, const Json& json, const ReadContext& context) {
    // In a list the size follows the corner: `[10, 20, 30, 40]` is 30 wide and 40 high at (10,
    // 20).
    ReadChannels({{"x", value.x}, {"y", value.y}, {"width", value.width}, {"height", value.height}}, json, context);
}

Json FieldCodec<Rect>::Write(const Rect& value) {
    return Json::Object{{"x", value.x}, {"y", value.y}, {"width", value.width}, {"height", value.height}};
}

}  // namespace zentrox
