#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// The two editions, as content names them.
NAMED_ENUM(RuntimePlatform, int, Desktop, Phone);

/// A list of platforms.
struct PlatformInfo {
    static RuntimePlatform runtimePlatform();

    /// Whether the running platform is listed.
    bool Check() const;
    void ListFields(FieldList& fields) { fields.Add("_platfroms", _platfroms); }

    std::vector<RuntimePlatform> _platfroms;
};

/// Switches something on or off by platform as it is created. A platform in both lists ends up off.
class PlatformSwitch : public Component {
protected:
    virtual void Switch(bool on) = 0;

    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    PlatformInfo _enablePlatforms;
    PlatformInfo _disablePlatforms;
};

/// Enables or disables components. A target is written "Object:Class", or "Class" for one on the switch's own object.
class PlatformSpecificComponent : public PlatformSwitch {
protected:
    void ListFields(FieldList& fields) override;
    void Switch(bool on) override;

private:
    std::vector<std::string> _targets;
};

/// Shows or hides its own object and the targets.
class PlatformSpecificObject : public PlatformSwitch {
protected:
    void ListFields(FieldList& fields) override;
    void Switch(bool on) override;

private:
    std::vector<Ref<SceneObject>> _targets;
};

}  // namespace zentrox
