/*
 * Turns typed values into JSON and back, and clones them, through one FieldCodec specialisation
 * per kind of type. Codecs nest: a container calls the codec of its element, and a record goes
 * through FieldList, whose entries lead back to the codec of each field. Containers and records
 * are read in place, so an error thrown midway can leave the target partly changed. Their Copy
 * hands the clone map down to the parts through CopyField, which falls back to assignment for
 * types without a Copy.
 */
#pragma once

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/enum.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/geometry.h"
#include "engine/core/math/quaternion.h"

/// Declares a codec whose two functions are defined in a source file.
#define DECLARE_FIELD_CODEC(Type)                                                    \
    template <>                                                                      \
    struct FieldCodec<Type> {                                                        \
        static void Read(Type& value, const Json& json, const ReadContext& context); \
        static Json Write(const Type& value);                                        \
    }

namespace zentrox {

// bool also satisfies std::integral, but a full specialisation wins over the constrained template
// below, so this codec is chosen.
DECLARE_FIELD_CODEC(bool);
/// Also reads "inf" and "-inf".
DECLARE_FIELD_CODEC(float);
DECLARE_FIELD_CODEC(double);
DECLARE_FIELD_CODEC(std::string);
DECLARE_FIELD_CODEC(Json);
/// Vectors read from a list, a map of axes, or one number for all axes.
DECLARE_FIELD_CODEC(Vector2);
DECLARE_FIELD_CODEC(Vector3);
DECLARE_FIELD_CODEC(Vector4);
/// A list of three is Euler angles.
DECLARE_FIELD_CODEC(Quaternion);
DECLARE_FIELD_CODEC(Color);
DECLARE_FIELD_CODEC(Rect);

int64_t ReadInteger(const Json& json, int64_t least, int64_t most);
/// A number, a name, or a list of names whose bits are joined.
int64_t ReadEnum(const Json& json, const EnumTable& table);

template <std::integral T>
struct FieldCodec<T> {
    static void Read(T& value, const Json& json, const ReadContext&) {
        using Limits = std::numeric_limits<T>;
        // The range is that of T, so uint8_t passes 0 and 255. The upper bound is compared as
        // uint64_t and capped at INT64_MAX because ReadInteger takes signed bounds; without the
        // cap, the maximum of uint64_t would turn into -1.
        value = static_cast<T>(ReadInteger(json, Limits::min(), std::min<uint64_t>(Limits::max(), INT64_MAX)));
    }

    static Json Write(T value) { return value; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static void Read(E& value, const Json& json, const ReadContext&) {
        value = static_cast<E>(ReadEnum(json, EnumTable::Of<E>()));
    }

    // Values are written as integers, which ReadEnum accepts beside names. Map keys differ: they
    // are written as names.
    static Json Write(E value) { return static_cast<int64_t>(value); }
};

/// A plain record with a public `ListFields`.
template <class T>
    requires requires(T record, FieldList fields) { record.ListFields(fields); }
struct FieldCodec<T> {
    static void Read(T& value, const Json& json, const ReadContext& context) {
        // The list holds the addresses of the fields in `value`, so reading through it changes
        // `value` itself. It must not outlive the record.
        FieldList::Of(value).Read(json, context);
    }

    static Json Write(const T& value) { return FieldList::Of(value).Write(); }

    static void Copy(T& to, const T& from, const CloneMap& clones) {
        FieldList::Of(to).CopyFrom(FieldList::Of(from), clones);
    }
};

/// Vectors take the length that they are given; arrays may be given fewer elements than they have.
template <class List>
struct ListCodec {
    using Element = List::value_type;

    static void Read(List& list, const Json& json, const ReadContext& context) {
        const Json::Array& elements = json.AsArray();
        // A vector starts again with fresh elements, so nothing of its old content shows through.
        // An array keeps what it has: four elements given `[1, 2]` change the first two and leave
        // the others. Null counts as an empty list, which empties a vector and leaves an array
        // alone.
        Reset(list, elements.size());
        for (size_t index = 0; index < elements.size(); ++index) {
            Within("[" + std::to_string(index) + "]", [&] {
                Edit(list, index,
                     [&](Element& element) { FieldCodec<Element>::Read(element, elements[index], context); });
            });
        }
    }

    static Json Write(const List& list) {
        Json::Array elements;
        for (const Element& element : list) {
            elements.push_back(FieldCodec<Element>::Write(element));
        }
        return elements;
    }

    // `to` and `from` must be different objects, since Reset throws away a vector's elements
    // before they are copied.
    static void Copy(List& to, const List& from, const CloneMap& clones) {
        Reset(to, from.size());
        for (size_t index = 0; index < from.size(); ++index) {
            Edit(to, index, [&](Element& element) { CopyField<Element>(element, from[index], clones); });
        }
    }

private:
    static void Reset(List& list, size_t size) {
        // Having `clear` tells a vector from an array. The parentheses in `List(size)` ask for
        // that many default elements; braces could make a list that holds the number itself.
        if constexpr (requires { list.clear(); }) {
            list = List(size);
        } else if (size > list.size()) {
            throw DataError("expected at most " + std::to_string(list.size()) + " elements");
        }
    }

    /// The elements of a vector of bool have no address.
    static void Edit(List& list, size_t index, auto change) {
        // The element is taken out, changed and put back, because the proxy that a vector of bool
        // returns cannot bind to `bool&`. If `change` throws, the old element stays.
        if constexpr (std::same_as<Element, bool>) {
            bool element = list[index];
            change(element);
            list[index] = element;
        } else {
            change(list[index]);
        }
    }
};

template <class T>
struct FieldCodec<std::vector<T>> : ListCodec<std::vector<T>> {};

template <class T, size_t Size>
struct FieldCodec<std::array<T, Size>> : ListCodec<std::array<T, Size>> {};

/// Keyed by text or by a named enum.
template <class Key, class T, class Order>
struct FieldCodec<std::map<Key, T, Order>> {
    using Map = std::map<Key, T, Order>;

    static void Read(Map& map, const Json& json, const ReadContext& context) {
        // Unlike a record, a map does not merge: entries missing from the JSON are gone
        // afterwards.
        map.clear();
        for (const auto& [name, value] : json.AsObject()) {
            Key key{};
            // The member name is passed on as a JSON text, so an enum key is looked up by its
            // name. If two members give the same key, the second is read over the entry that the
            // first one made.
            FieldCodec<Key>::Read(key, name, context);
            Within(name, [&] { FieldCodec<T>::Read(map[key], value, context); });
        }
    }

    static Json Write(const Map& map) {
        // Starting from an object makes an empty map come out as `{}` and not as null.
        Json json = Json::Object{};
        for (const auto& [key, value] : map) {
            if constexpr (NamedEnum<Key>) {
                json.Set(EnumName(key), FieldCodec<T>::Write(value));
            } else {
                json.Set(key, FieldCodec<T>::Write(value));
            }
        }
        return json;
    }

    static void Copy(Map& to, const Map& from, const CloneMap& clones) {
        // The target is emptied first, so it must not be the same map as `from`.
        to.clear();
        for (const auto& [key, value] : from) {
            CopyField(to[key], value, clones);
        }
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static void Read(std::optional<T>& value, const Json& json, const ReadContext& context) {
        value.reset();
        if (!json.isNull()) {
            // Reading starts from a fresh T, so fields that a record's JSON leaves out get their
            // defaults and not what the optional held before. Null leaves it empty, which is also
            // how Write stores an empty one.
            value = T{};
            FieldCodec<T>::Read(*value, json, context);
        }
    }

    static Json Write(const std::optional<T>& value) { return value ? FieldCodec<T>::Write(*value) : Json{}; }

    static void Copy(std::optional<T>& to, const std::optional<T>& from, const CloneMap& clones) {
        to.reset();
        if (from) {
            to = T{};
            CopyField(*to, *from, clones);
        }
    }
};

template <class T>
struct FieldCodec<Observable<T>> {
    static void Read(Observable<T>& observable, const Json& json, const ReadContext& context) {
        // Works on a copy that starts from the current value, so partial JSON keeps the rest. Set
        // is called once, with the finished value; if reading throws, the observable is not
        // touched.
        T value = observable.value();
        FieldCodec<T>::Read(value, json, context);
        observable.Set(value);
    }

    static Json Write(const Observable<T>& observable) { return FieldCodec<T>::Write(observable.value()); }
    // The clone map is not used here: the value is handed over as it stands.
    static void Copy(Observable<T>& to, const Observable<T>& from, const CloneMap&) { to.Set(from.value()); }
};

/// `[[time, value], ...]`, or one value for all time.
template <class T>
struct FieldCodec<Keyframes<T>> {
    static void Read(Keyframes<T>& curve, const Json& json, const ReadContext& context) {
        curve.keys.clear();
        // The first element decides the form. `[1, 2, 3]` starts with a number, so it is one
        // constant value, such as a vector; `[[0, 1], [2, 5]]` starts with a list, so it is two
        // keys. An empty list gives a curve without keys, while null goes to the codec of T as a
        // constant.
        if (!json.isArray() || (!json.AsArray().empty() && !json.AsArray().front().isArray())) {
            FieldCodec<T>::Read(curve.keys.emplace_back().value, json, context);
            return;
        }
        // Keys stay in the order of the JSON; they are not sorted by time here. An element that is
        // no list makes AsArray throw.
        for (const Json& key : json.AsArray()) {
            if (key.AsArray().size() != 2) {
                throw DataError("expected [time, value], found " + key.Dump());
            }
            curve.keys.push_back({key.AsArray()[0].AsFloat()});
            FieldCodec<T>::Read(curve.keys.back().value, key.AsArray()[1], context);
        }
    }

    // The list form is written even for a curve that was read from one constant, which comes back
    // as a single pair.
    static Json Write(const Keyframes<T>& curve) {
        Json::Array keys;
        for (const auto& key : curve.keys) {
            keys.emplace_back(Json::Array{key.time, FieldCodec<T>::Write(key.value)});
        }
        return keys;
    }
};

}  // namespace zentrox
