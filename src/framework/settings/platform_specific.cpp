/*
 * Switches components or whole objects on or off according to the running edition. Creation drives
 * it: the base class tests its two platform lists and makes at most one call to the subclass's
 * `Switch`, which applies the result to the targets.
 */
#include "framework/settings/platform_specific.h"

#include "engine/core/text.h"
#include "engine/platform/application.h"

namespace zentrox {
namespace {

// Yields the first component of exactly the named class, so further ones of that class on the same
// object stay as they are.
Component* FindOfClass(const SceneObject& object, std::string_view className) {
    for (const auto& component : object.components()) {
        if (&component->componentClass() == ComponentClass::Find(className)) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace

REGISTER_COMPONENT(PlatformSpecificComponent);
REGISTER_COMPONENT(PlatformSpecificObject);

RuntimePlatform PlatformInfo::runtimePlatform() {
    return Application::edition() == Edition::Phone ? RuntimePlatform::Phone : RuntimePlatform::Desktop;
}

bool PlatformInfo::Check() const { return std::ranges::count(_platfroms, runtimePlatform()) > 0; }

void PlatformSwitch::ListFields(FieldList& fields) {
    fields.Add("_enablePlatforms", _enablePlatforms);
    fields.Add("_disablePlatforms", _disablePlatforms);
}

// A platform in neither list leaves everything as authored: with only Phone under
// `_enablePlatforms`, the desktop edition switches nothing off.
void PlatformSwitch::OnCreate() {
    if (_disablePlatforms.Check()) {
        Switch(false);
    } else if (_enablePlatforms.Check()) {
        Switch(true);
    }
}

void PlatformSpecificComponent::ListFields(FieldList& fields) {
    PlatformSwitch::ListFields(fields);
    fields.Add("_targets", _targets);
}

void PlatformSpecificComponent::Switch(bool on) {
    for (const std::string& target : _targets) {
        const std::vector<std::string_view> names = Split(target, ':');
        // The lookup at the end of the loop is dereferenced unchecked, which relies on the holder
        // meeting this test.
        const auto hasOne = [&names](const SceneObject& holder) {
            return FindOfClass(holder, names.back()) != nullptr;
        };
        const SceneObject* holder = ResolveReference(names.size() > 1 ? names.front() : ".", &object(), hasOne);
        if (!holder) {
            // Targets listed ahead of this one have already been switched.
            throw DataError(Format("_targets: there is no \"{0}\"", target));
        }
        FindOfClass(*holder, names.back())->SetEnabled(on);
    }
}

void PlatformSpecificObject::ListFields(FieldList& fields) {
    PlatformSwitch::ListFields(fields);
    fields.Add("_targets", _targets);
}

void PlatformSpecificObject::Switch(bool on) {
    for (const Ref<SceneObject>& target : _targets) {
        target->SetActive(on);
    }
    object().SetActive(on);
}

}  // namespace zentrox
