#pragma once

#include <functional>
#include <memory>

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

/// The modal sign that shows for as long as anything waits for the network. Without a sign, waits go unshown.
class UINetworkWaiting : public SingletonBehaviour<UINetworkWaiting> {
public:
    /// Gives up one wait, and by its address tells that wait from the others. It may be empty.
    using CancelAction = std::shared_ptr<const std::function<void()>>;

    /// With `block`, the sign has no back button until it closes.
    static void Activate(const CancelAction& cancel, bool block);
    /// The sign goes with the last wait.
    static void Deactivate(const CancelAction& cancel);
    static bool isActive() { return isExistsAndActive(); }
    static bool isActiveAndLocked() { return isActive() && InstanceIfExist()->_block; }

    /// Gives up every wait, oldest first, unless one of them blocks.
    void CancelAll();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Initialize() override { object().SetActive(false); }

private:
    void ShowWhileWaiting();

    Ref<SceneObject> _backButton;

    bool _block = false;
    std::vector<CancelAction> cancelActions;
};

}  // namespace zentrox
