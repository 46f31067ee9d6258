#pragma once

#include <vector>

#include "framework/pools/object_array.h"
#include "framework/singletons/singleton_behaviour.h"
#include "online/transport/match_info.h"

namespace zentrox {

class Control;
class Text;
class Toggle;
class uGuiPadSelection;

/// One player offered to follow: a check box and the name.
class UIFriendAddElement : public Component {
public:
    void Set(const NetworkUser& user);
    bool isOn() const;

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Toggle> _toggle;
    Ref<Text> _name;
};

/// Offers to follow the players met in a room once the session has ended.
class UIFriendAdd : public SingletonBehaviour<UIFriendAdd> {
public:
    /// Shows the offer with a copy of `users`; false when it cannot be shown.
    static bool SetFriends(const std::vector<NetworkUser>& users);
    void Decide();
    void Cancel();

    const std::vector<NetworkUser>& offered() const { return _list; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void Initialize() override;
    void OnEnable() override;

private:
    void Show(const std::vector<NetworkUser>& users);

    Ref<uGuiPadSelection> _padSel;
    Ref<Control> _decideButton;
    Ref<UIFriendAddElement> _element;
    ObjectArray<UIFriendAddElement> _elements;
    std::vector<NetworkUser> _list;
};

}  // namespace zentrox
