#pragma once

#include <functional>
#include <memory>

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class ModelViewerCreature;

/// The menu between campaign battles.
// TODO(campaign): its pages, and the back button that runs the top action.
class UIHome : public SingletonBehaviour<UIHome> {
public:
    /// Closes one page, and by its address tells that page from the others.
    using BackAction = std::shared_ptr<const std::function<void()>>;

    /// The preview of one of the two party slots, and whether it shows a unit.
    Ref<ModelViewerCreature> GetViewModel(int /*slot*/) const { return nullptr; }
    bool HasUnit(int /*slot*/) const { return false; }

    void AddBackAction(BackAction action) { _backActions.push_back(std::move(action)); }

    /// Only if it is still on top.
    void RemoveBackAction(const BackAction& action) {
        if (!_backActions.empty() && _backActions.back() == action) {
            _backActions.pop_back();
        }
    }

private:
    std::vector<BackAction> _backActions;
};

}  // namespace zentrox
