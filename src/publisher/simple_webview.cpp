#include "publisher/simple_webview.h"

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/open_url.h"
#include "engine/platform/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/actions.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "publisher/plx_core_utils.h"
#include "publisher/publisher_settings.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(GViewButton);
REGISTER_COMPONENT(SimpleWebview);

namespace {

constexpr std::string_view kPanelTemplate = "publisher/webview_panel";
constexpr std::string_view kLinkOpener = "com.trevik.plexcore_payment_java.Ozmara";

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& character : lower) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return lower;
}

}  // namespace

void GViewButton::OnCreate() {
    webTexture = GetComponent<RawImage>();
    if (const Ref<Button> button = GetComponent<Button>()) {
        button->onClick.Subscribe(this, &GViewButton::OnClick);
    }
}

void GViewButton::HttpFetch(const WebAdInfo::AdItem& item, Ref<Component> panel) {
    // The button waits hidden, so the panel takes the answer.
    QuendaAdAdc::HTTPFetchTexture(
        item.Image, panel,
        [self = Ref<GViewButton>(this), link = item.Link](Picture picture) {
            if (!self) {
                return;
            }
            self->object().SetActive(true);
            self->SetWebData(std::move(picture), link);
        },
        [](const std::string& /*message*/) {});
}

void GViewButton::SetWebData(Picture picture, const std::string& link) {
    if (picture.width() <= 0) {
        // A picture without width has no height to show at.
        return;
    }
    const int height = picture.height() * BaseWidth / picture.width();
    if (const Ref<UiRect> rect = GetComponent<UiRect>()) {
        rect->SetSize({static_cast<float>(BaseWidth), static_cast<float>(height)});
    }
    if (webTexture) {
        webTexture->SetTexture(std::make_shared<Texture>(picture));
    }
    pUrl = link;
}

bool GViewButton::IsOpenableLink(std::string_view link) {
    const std::string lower = Lower(link);
    for (const std::string_view scheme : {"http://", "https://", "market://", "itms-apps://", "itms://", "weixin://"}) {
        if (lower.starts_with(scheme)) {
            return true;
        }
    }
    return false;
}

void GViewButton::OnClick() {
    const float now = Time::now();
    if (now - lastTime < invertTime) {
        return;
    }
    lastTime = now;
    if (pUrl.empty() || !IsClickable) {
        Log::Info("Open http Url OnPointerClick, args:pUrl->{0}, IsClickable->{1}", pUrl, IsClickable);
        return;
    }
    if (IsOpenableLink(pUrl)) {
        SimpleWebview::openHPLink(pUrl);
    }
}

void SimpleWebview::ListFields(FieldList& fields) {
    fields.Add("CloseButton", CloseButton);
    fields.Add("WebviewCanvas", WebviewCanvas);
    fields.Add("WebviewAnimator", WebviewAnimator);
    fields.Add("ItemSample", ItemSample);
    fields.Add("ItemContents", ItemContents);
}

void SimpleWebview::ListActions(ActionList& actions) {
    actions.Add("OnCloseButton_Clicked", this, &SimpleWebview::OnCloseButton_Clicked);
}

void SimpleWebview::OnCreate() {
    CloseButton->onClick.Subscribe(this, &SimpleWebview::OnCloseButton_Clicked);
    WebviewCanvas->SetOpacity(0);
    ItemSample->object().SetActive(false);
}

bool SimpleWebview::hasFeed() { return !QuendaAdAdc::FeedAddress({}).empty(); }

void SimpleWebview::ShowWebviewInformation(const std::string& bundleId, const std::string& channelId,
                                           const std::string& platform, std::function<void()> onClose) {
    const std::string url = QuendaAdAdc::FeedAddress(
        {{"p", platform}, {"b", bundleId}, {"f", "json"}, {"v", std::to_string(CurrentVersionCode)}, {"c", channelId}});
    if (url.empty()) {
        // Without a feed there is no panel.
        if (onClose) {
            onClose();
        }
        return;
    }
    ShowWebviewInformation(url, std::move(onClose));
}

void SimpleWebview::ShowWebviewInformation(const std::string& url, std::function<void()> onClose) {
    if (!PlxCoreUtils::GetGameConf().ShowQuendaAd) {
        if (onClose) {
            onClose();
        }
        return;
    }
    const Ref<SceneObject> holder = SceneObject::Create(std::string(kHolderName));
    Scenes::MakePersistent(*holder);
    const bool landscape = IsLandscape();
    const std::string id = std::string(kPanelTemplate) + (landscape ? "_landscape" : "_portrait");
    const Ref<SceneObject> panel = Instantiate(LoadTemplate(id), holder->transform());
    const Ref<SimpleWebview> view = panel->GetComponent<SimpleWebview>();
    view->onCloseEvent = std::move(onClose);
    view->ShowWebview(url, landscape);
}

void SimpleWebview::ShowWebview(const std::string& url, bool /*landscape*/) {
    viewButtons.clear();
    for (const Ref<Transform>& child : ItemContents->children()) {
        if (child.get() != &ItemSample->transform()) {
            Destroy(Ref<SceneObject>(&child->object()));
        }
    }
    QuendaAdAdc::HTTPReqJson(
        url, Ref<Component>(this), [this, url](const std::string& text) { OnFeed(url, text); },
        [this, url](const std::string& /*message*/) { Fail(url); });
}

void SimpleWebview::OnFeed(const std::string& url, const std::string& text) {
    WebAdInfo info;
    try {
        info = QuendaAdMsgParser::ParseJson(text);
    } catch (const DataError& error) {
        Log::Warning("[SimpleWebview]{0}", error.what());
        Fail(url);
        return;
    }
    if (info.Items.empty()) {
        Fail(url);
        return;
    }
    for (const WebAdInfo::AdItem& item : info.Items) {
        const Ref<GViewButton> button = Instantiate(ItemSample, ItemContents);
        button->object().SetName("[WebBtn]" + item.Link);
        button->object().SetActive(false);
        button->HttpFetch(item, Ref<Component>(this));
        viewButtons.push_back(button);
    }
    // The pictures are a row of their own for the menu cursor, below the close button.
    if (const Ref<uGuiPadSelection> cursor = GetComponent<uGuiPadSelection>(); cursor && cursor->lineCount() > 1) {
        uGuiPadSelection::Controls controls;
        for (const Ref<GViewButton>& button : viewButtons) {
            controls.push_back(button->GetComponent<Control>());
        }
        cursor->AddRange(1, controls);
        cursor->CalcFeedback();
    }
    isClickable_ = false;
    Url = url;
    WebviewCanvas->SetOpacity(0);
    if (WebviewAnimator) {
        WebviewAnimator->SetBool("createDialog", true);
    }
    StartRoutine(Opening());
}

void SimpleWebview::Fail(const std::string& url) {
    Log::Warning("Url is not reachable {0} skip loading", url);
    isClickable_ = true;
    OnCloseButton_Clicked();
}

Routine SimpleWebview::Opening() {
    co_await RealSeconds{0.2f};
    WebviewCanvas->SetOpacity(1);
    isClickable_ = true;
    for (const Ref<GViewButton>& button : viewButtons) {
        button->SetClickable(true);
    }
}

void SimpleWebview::OnCloseButton_Clicked() {
    if (!isClickable_ || isClicked) {
        return;
    }
    isClicked = true;
    if (onCloseEvent) {
        std::exchange(onCloseEvent, {})();
    }
    isClickable_ = false;
    Destroy(Ref<SceneObject>(&object()));
}

void SimpleWebview::openHPLink(const std::string& url) {
    try {
        if (JavaBridge::isAvailable()) {
            JavaBridge::CallStatic(kLinkOpener, "OpenHpLink", {url});
        } else {
            OpenUrl(url);
        }
    } catch (const std::exception& error) {
        Log::Warning("[SimpleWebview] openHPLink: call method error. {0}", error.what());
    }
}

bool SimpleWebview::IsLandscape() { return Screen::width() > Screen::height(); }

std::string SimpleWebview::GetRuntimePlatform() {
#if defined(__ANDROID__)
    return "android";
#else
    return "ios";
#endif
}

}  // namespace zentrox::plexcore
