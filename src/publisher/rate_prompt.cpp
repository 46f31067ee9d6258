#include "publisher/rate_prompt.h"

#include "engine/platform/open_url.h"
#include "engine/scene/actions.h"
#include "publisher/game_consts.h"
#include "publisher/quenda_rec.h"
#include "publisher/simple_webview.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(RatePrompt);
REGISTER_COMPONENT(PartnerNewsButton);

void RatePrompt::ListFields(FieldList& fields) {
    fields.Add("_screen", _screen);
    fields.Add("_rateButton", _rateButton);
}

void RatePrompt::ListActions(ActionList& actions) {
    actions.Add("Rate", this, &RatePrompt::Rate);
    actions.Add("Later", this, &RatePrompt::Later);
}

void RatePrompt::OnCreate() {
    _instance = this;
    _screen->SetActive(false);
}

void RatePrompt::OnDestroy() {
    if (_instance.get() == this) {
        _instance = nullptr;
    }
}

void RatePrompt::Show() {
    if (!_instance) {
        Log::Info("[RatePrompt]No prompt in the scenes");
        return;
    }
    _instance->_rateButton->SetActive(!GameConsts::GAME_REVIEW_URL().empty());
    _instance->_screen->SetActive(true);
}

bool RatePrompt::isShown() const { return _screen->activeSelf(); }

void RatePrompt::Rate() {
    const std::string url = GameConsts::GAME_REVIEW_URL();
    if (!url.empty()) {
        OpenUrl(url);
    }
    _screen->SetActive(false);
}

void RatePrompt::Later() { _screen->SetActive(false); }

void PartnerNewsButton::ListActions(ActionList& actions) { actions.Add("Open", this, &PartnerNewsButton::Open); }

void PartnerNewsButton::OnEnable() {
    if (!SimpleWebview::hasFeed()) {
        object().SetActive(false);
    }
}

void PartnerNewsButton::Open() { QuendaRec::ShowQuendaAd(); }

}  // namespace zentrox::plexcore
