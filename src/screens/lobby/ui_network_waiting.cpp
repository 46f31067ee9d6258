/*
 * Keeps a list of running waits and shows the sign while that list has entries. Activate and
 * Deactivate add and remove one wait, CancelAll gives them all up, and each of them calls
 * ShowWhileWaiting to bring the sign in line.
 */
#include "screens/lobby/ui_network_waiting.h"

#include "engine/scene/actions.h"
#include "online/account/accounts.h"

namespace zentrox {

REGISTER_COMPONENT(UINetworkWaiting);

void UINetworkWaiting::ListFields(FieldList& fields) { fields.Add("_backButton", _backButton); }

void UINetworkWaiting::ListActions(ActionList& actions) {
    actions.Add("CancelAll", this, &UINetworkWaiting::CancelAll);
}

void UINetworkWaiting::Activate(const CancelAction& cancel, bool block) {
    if (const Ref<UINetworkWaiting> sign = Instance()) {
        sign->cancelActions.push_back(cancel);
        Log::Info("Activate:{0}", sign->cancelActions.size());
        // One blocking wait locks the sign until the list is empty: if A blocks and B does not,
        // A's end leaves the lock on until B ends too.
        sign->_block = sign->_block || block;
        sign->_backButton->SetActive(!sign->_block);
        sign->ShowWhileWaiting();
    }
}

void UINetworkWaiting::Deactivate(const CancelAction& cancel) {
    if (const Ref<UINetworkWaiting> sign = Instance()) {
        std::vector<CancelAction>& waits = sign->cancelActions;
        // Compares addresses and removes one entry, so a wait entered twice must be ended twice;
        // empty pointers all compare equal.
        if (const auto found = std::ranges::find(waits, cancel); found != waits.end()) {
            waits.erase(found);
        }
        Log::Info("Deactivate:{0}", waits.size());
        sign->ShowWhileWaiting();
    }
}

void UINetworkWaiting::CancelAll() {
    if (_block) {
        return;
    }
    Log::Info("CancelAll:{0}", cancelActions.size());
    // A copy, because the actions may end waits and begin new ones.
    for (const CancelAction& cancel : std::vector(cancelActions)) {
        // Both the pointer and the function in it may be empty: UIResult passes an empty function
        // just to mark its wait.
        if (cancel && *cancel) {
            (*cancel)();
        }
    }
    cancelActions.clear();
    ShowWhileWaiting();
    Accounts::Cancel();
}

void UINetworkWaiting::ShowWhileWaiting() {
    _block = _block && !cancelActions.empty();
    object().SetActive(!cancelActions.empty());
}

}  // namespace zentrox
