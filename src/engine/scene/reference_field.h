#pragma once

#include "engine/core/fields.h"
#include "engine/scene/scene_object.h"

namespace zentrox {

/// Finds what content means by a reference: "template:ID", or a path whose first name is searched below `from`, then
/// below each of its ancestors in turn. Only objects that `accepts` count. Null when nothing fits.
SceneObject* ResolveReference(std::string_view reference, SceneObject* from,
                              const std::function<bool(const SceneObject&)>& accepts);

/// As above, for a field: null for JSON null, and a `DataError` when nothing fits.
SceneObject* ReadReference(const Json& json, const ReadContext& context, const std::type_info& wanted,
                           bool (*accepts)(const SceneObject&));

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& value, const Json& json, const ReadContext& context) {
        if constexpr (std::same_as<T, SceneObject>) {
            value = ReadReference(json, context, typeid(T), [](const SceneObject&) { return true; });
        } else {
            const auto hasOne = [](const SceneObject& object) { return static_cast<bool>(object.GetComponent<T>()); };
            const SceneObject* object = ReadReference(json, context, typeid(T), hasOne);
            value = object ? object->GetComponent<T>() : nullptr;
        }
    }

    /// A reference means nothing outside the running game.
    static Json Write(const Ref<T>&) { return {}; }

    static void Copy(Ref<T>& to, const Ref<T>& from, const CloneMap& clones) {
        const auto clone = clones.find(from.id().referent());
        to = clone == clones.end() ? from : Ref<T>(dynamic_cast<T*>(clone->second));
    }
};

}  // namespace zentrox
