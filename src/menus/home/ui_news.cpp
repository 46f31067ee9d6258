/*
 * Shows the account service's news in a panel that stays hidden until items arrive. The start
 * routine waits for the service and asks for the news, the reply fills one entry per item and
 * opens the panel, and from then on the toggle works. Each frame reads the first pad, whose face
 * button toggles the panel and whose stick scrolls the bodies of the entries together.
 */
#include "menus/home/ui_news.h"

#include "engine/core/time.h"
#include "engine/platform/open_url.h"
#include "engine/scene/actions.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "framework/localization/text_localizer.h"
#include "framework/settings/builtin_settings.h"
#include "input/control_manager.h"
#include "online/account/accounts.h"

namespace zentrox {
namespace {

/// Below this, a stick's lean does not scroll.
constexpr float kStickDeadZone = 0.3f;

}  // namespace

REGISTER_COMPONENT(UINewsElement);
REGISTER_COMPONENT(UINews);

void UINewsElement::ListFields(FieldList& fields) {
    fields.Add("_title", _title);
    fields.Add("_body", _body);
    fields.Add("_rect", _rect);
}

void UINewsElement::ListActions(ActionList& actions) { actions.Add("OnClicked", this, &UINewsElement::OnClicked); }

void UINewsElement::Set(const std::string& title, const std::string& body) {
    _title->SetText(title);
    _body->SetText(body);
}

void UINewsElement::OnCreate() {
    // The address is looked at once, at creation. `OnClicked` tests it again, so a call that
    // reaches it by another way than the button opens nothing either.
    if (const Ref<Button> button = GetComponent<Button>()) {
        button->SetInteractable(!ShopInfo::URL().empty());
    }
}

void UINewsElement::OnClicked() {
    if (!ShopInfo::URL().empty()) {
        OpenUrl(ShopInfo::URL());
    }
}

void UINews::ListFields(FieldList& fields) {
    fields.Add("_element", _element);
    fields.Add("_bg", _bg);
}

void UINews::ListActions(ActionList& actions) { actions.Add("Toggle", this, &UINews::Toggle); }

Routine UINews::OnStartRoutine() {
    _bg->SetActive(false);
    _elements = ObjectArray<UINewsElement>(_element);
    _element->object().SetActive(false);
    co_await Until(Accounts::isExists);
    co_await Until(Accounts::isReady);
    // The login state is read a single time, after the service reports ready. A player who logs in
    // later gets no news from this component.
    if (Accounts::loginState() == LoginState::IsLogined) {
        Accounts::GetNews(
            Callback<std::optional<std::vector<std::pair<std::string, std::string>>>>{this, &UINews::OnNews});
    }
}

void UINews::OnNews(std::optional<std::vector<std::pair<std::string, std::string>>> news) {
    // A failed request and an empty list end alike: the panel stays hidden and `_newsLoaded` stays
    // false, so `Toggle` has no blank panel to open.
    if (!news || news->empty()) {
        return;
    }
    _bg->SetActive(true);
    for (int index = 0; index < std::ssize(*news); ++index) {
        _elements.Get(index)->Set((*news)[index].first, (*news)[index].second);
    }
    _newsLoaded = true;
}

void UINews::Toggle() {
    if (_newsLoaded) {
        _bg->SetActive(!_bg->activeSelf());
    }
}

void UINews::OnFrame() {
    if (!ControlManager::isExists()) {
        return;
    }
    ControlManager& controls = *ControlManager::Instance();
    if (controls.GetGuiInputDown(eGUI_INPUT::FACE_LEFT, 0)) {
        Toggle();
    }
    const float lean = controls.GetStick(0, 1).y;
    if (std::abs(lean) <= kStickDeadZone) {
        return;
    }
    // The step is scaled by the frame time, so the speed does not depend on the frame rate: a lean
    // of 0.5 over a frame of 0.02 seconds moves the position by 0.01. The clamp stops it at both
    // ends.
    for (const Ref<UINewsElement>& entry : _elements.elements()) {
        if (const Ref<ScrollView> view = entry->scroll()) {
            view->SetVerticalPosition(std::clamp(view->verticalPosition() + lean * Time::delta(), 0.0f, 1.0f));
        }
    }
}

}  // namespace zentrox
