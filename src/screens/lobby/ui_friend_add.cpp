/*
 * Offers a list of players as rows with check boxes and passes the ticked ones to the network
 * manager as friends. SetFriends finds the panel, and Show copies the list, fills one row per
 * player and rebuilds the pad's first line. Decide reads the ticks back by row index, so the rows
 * and _list must keep the same order. It then closes the panel through Cancel.
 */
#include "screens/lobby/ui_friend_add.h"

#include "engine/scene/actions.h"
#include "engine/ui/controls/control.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/text.h"
#include "net/network_manager.h"
#include "screens/lobby/ui_network_message.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {

REGISTER_COMPONENT(UIFriendAddElement);
REGISTER_COMPONENT(UIFriendAdd);

void UIFriendAddElement::ListFields(FieldList& fields) {
    fields.Add("_toggle", _toggle);
    fields.Add("_name", _name);
}

void UIFriendAddElement::Set(const NetworkUser& user) {
    // Rich text goes off so that tags typed into a nickname show as plain characters.
    _name->SetRichText(false);
    _name->SetText(user.nickName);
}

bool UIFriendAddElement::isOn() const { return _toggle && _toggle->isOn(); }

void UIFriendAdd::ListFields(FieldList& fields) {
    fields.Add("_padSel", _padSel);
    fields.Add("_decideButton", _decideButton);
    fields.Add("_element", _element);
}

void UIFriendAdd::ListActions(ActionList& actions) {
    actions.Add("Decide", this, &UIFriendAdd::Decide);
    actions.Add("Cancel", this, &UIFriendAdd::Cancel);
}

void UIFriendAdd::Initialize() { object().SetActive(false); }

void UIFriendAdd::OnEnable() {
    if (const Ref<UINetworkMessage> banner = UINetworkMessage::InstanceIfExist()) {
        banner->SetMessageActive(false);
    }
}

bool UIFriendAdd::SetFriends(const std::vector<NetworkUser>& users) {
    const Ref<UIFriendAdd> offer = Instance();
    if (!offer) {
        return false;
    }
    offer->Show(users);
    return true;
}

void UIFriendAdd::Show(const std::vector<NetworkUser>& users) {
    object().SetActive(true);
    // The pool is made from the template only while it holds no rows; later showings reuse them.
    if (_elements.Count() == 0) {
        _element->object().SetActive(false);
        _elements = ObjectArray<UIFriendAddElement>(_element);
    }
    _list = users;
    _elements.Deactivate();
    for (int i = 0; i < static_cast<int>(_list.size()); ++i) {
        _elements.Get(i)->Set(_list[i]);
    }
    if (_padSel && _padSel->lineCount() > 0) {
        uGuiPadSelection::Controls& line = _padSel->selection().front()._selectable;
        // Emptied first, or controls from an earlier offer would stay in the line.
        line.clear();
        line.push_back(_decideButton);
        _elements.GetSelectables(line);
    }
}

void UIFriendAdd::Decide() {
    std::vector<NetworkUser> chosen;
    for (int i = 0; i < static_cast<int>(_list.size()) && i < _elements.Count(); ++i) {
        if (_elements[i]->isOn()) {
            chosen.push_back(_list[i]);
        }
    }
    // The test is on the offer, not on the ticks: with rows 0 and 2 ticked, _list[0] and _list[2]
    // are sent, and with none ticked an empty list is.
    if (!_list.empty() && NetworkManager::isExists()) {
        NetworkManager::Instance()->AddFriends(chosen);
    }
    Cancel();
}

void UIFriendAdd::Cancel() {
    if (_padSel) {
        _padSel->FadeOut();
    } else {
        object().SetActive(false);
    }
}

}  // namespace zentrox
