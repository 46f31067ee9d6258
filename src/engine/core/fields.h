#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/json.h"

namespace zentrox {

class Component;
class Referent;

/// What a field needs to know while it is read.
struct ReadContext {
    /// Content must name only fields that exist; a save may come from another version.
    bool isContent = true;
    /// The component being read, from which references are searched. Null in a data asset or a save.
    Component* component = nullptr;
};

/// Each object and component of a tree that is being cloned, with its copy.
using CloneMap = std::unordered_map<const Referent*, Referent*>;

/// How a field of type `T` is read, written and cloned. Specialise it, with
///
///     static void Read(T& value, const Json& json, const ReadContext& context);
///     static Json Write(const T& value);
///     static void Copy(T& to, const T& from, const CloneMap& clones);  // only where assignment will not do
template <class T>
struct FieldCodec;

template <class T>
void CopyField(T& to, const T& from, const CloneMap& clones) {
    if constexpr (requires { FieldCodec<T>::Copy(to, from, clones); }) {
        FieldCodec<T>::Copy(to, from, clones);
    } else {
        to = from;
    }
}

/// The data fields of one object, which its `ListFields` names once for loading, saving, cloning and animation.
class FieldList {
public:
    struct Type {
        const std::type_info& info;
        void (*read)(void* value, const Json& json, const ReadContext& context);
        Json (*write)(const void* value);
        void (*copy)(void* to, const void* from, const CloneMap& clones);
    };

    struct Field {
        std::string_view name;
        void* value;
        const Type* type;

        /// Null when the field is of another type.
        template <class T>
        T* As() const {
            return type->info == typeid(T) ? static_cast<T*>(value) : nullptr;
        }
    };

    template <class T>
    static FieldList Of(const T& owner) {
        FieldList fields;
        // Listing hands out addresses and changes nothing; one non-const ListFields serves every use.
        const_cast<T&>(owner).ListFields(fields);
        return fields;
    }

    template <class T>
    void Add(std::string_view name, T& value) {
        static constexpr Type kType{
            typeid(T),
            [](void* field, const Json& json, const ReadContext& context) {
                FieldCodec<T>::Read(*static_cast<T*>(field), json, context);
            },
            [](const void* field) -> Json { return FieldCodec<T>::Write(*static_cast<const T*>(field)); },
            [](void* to, const void* from, const CloneMap& clones) {
                CopyField(*static_cast<T*>(to), *static_cast<const T*>(from), clones);
            }};
        Append({name, &value, &kType});
    }

    const Field* Find(std::string_view name) const;
    /// Fields that the JSON leaves out keep their values.
    void Read(const Json& json, const ReadContext& context) const;
    Json Write() const;
    /// `source` lists an object of the same class.
    void CopyFrom(const FieldList& source, const CloneMap& clones) const;

private:
    void Append(const Field& field);

    std::vector<Field> _fields;
};

/// One line of JSON, in the order of the field list, with enums as integers.
template <class T>
std::string ToJson(const T& value) {
    return FieldCodec<T>::Write(value).Dump();
}

/// Reads saved JSON over `value`, passing over unknown fields. Throws a `DataError`, perhaps with `value` half read.
template <class T>
void FromJsonOverwrite(std::string_view text, T& value) {
    FieldCodec<T>::Read(value, Json::Parse(text), {.isContent = false});
}

}  // namespace zentrox

#include "engine/core/field_codecs.h"
