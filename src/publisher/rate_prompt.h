#pragma once

#include "engine/scene/component.h"

namespace zentrox::plexcore {

/// The game's own request for a rating, where the device has none: rate in the store, or later.
class RatePrompt : public Component {
public:
    /// Logs only where no scene holds the prompt.
    static void Show();
    static Ref<RatePrompt> Instance() { return _instance; }
    bool isShown() const;

    void Rate();
    void Later();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline Ref<RatePrompt> _instance;

    Ref<SceneObject> _screen;
    Ref<SceneObject> _rateButton;  ///< only shown when the build names a store page
};

/// Opens the partner's news; it shows only where the build names a partner feed.
class PartnerNewsButton : public Component {
public:
    void Open();

protected:
    void ListActions(ActionList& actions) override;
    void OnEnable() override;
};

}  // namespace zentrox::plexcore
