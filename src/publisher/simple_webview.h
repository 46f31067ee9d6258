#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "publisher/quenda_ad_adc.h"

namespace zentrox {
class Button;
class RawImage;
class UiGroup;
class Animator;
}  // namespace zentrox

namespace zentrox::plexcore {

/// One of the partner's pictures; a click opens its link.
class GViewButton : public Component {
public:
    static constexpr float invertTime = 0.5f;  ///< game seconds between two accepted clicks
    static constexpr int BaseWidth = 800;

    /// Shows the button once its picture has come, while the panel lasts.
    void HttpFetch(const WebAdInfo::AdItem& item, Ref<Component> panel);
    void SetWebData(Picture picture, const std::string& link);
    void OnClick();
    void SetClickable(bool clickable) { IsClickable = clickable; }
    const std::string& link() const { return pUrl; }
    /// The links that a click opens; others are ignored.
    static bool IsOpenableLink(std::string_view link);

protected:
    void OnCreate() override;

private:
    Ref<RawImage> webTexture;
    std::string pUrl;
    bool IsClickable = false;
    float lastTime = -invertTime;
};

/// The partner's news: the feed's pictures as buttons, over everything, until it is closed. It closes at once when the
/// feed cannot be read, and then its close action runs as after a close.
class SimpleWebview : public Component {
public:
    static constexpr int CurrentVersionCode = 2;
    static constexpr std::string_view kHolderName = "PlxWebviewInformation";

    /// Opens the panel on the feed's news for this app.
    static void ShowWebviewInformation(const std::string& bundleId, const std::string& channelId,
                                       const std::string& platform, std::function<void()> onClose);
    static void ShowWebviewInformation(const std::string& url, std::function<void()> onClose);
    /// Whether the build or the command line names a feed.
    static bool hasFeed();
    static void openHPLink(const std::string& url);
    static bool IsLandscape();
    static std::string GetRuntimePlatform();

    void SetOnCloseListener(std::function<void()> action) { onCloseEvent = std::move(action); }
    void ShowWebview(const std::string& url, bool landscape);
    void OnCloseButton_Clicked();
    bool isClickable() const { return isClickable_; }
    const std::vector<Ref<GViewButton>>& buttons() const { return viewButtons; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;

private:
    void OnFeed(const std::string& url, const std::string& text);
    void Fail(const std::string& url);
    Routine Opening();

    std::string Url;
    Ref<Button> CloseButton;
    Ref<UiGroup> WebviewCanvas;
    Ref<Animator> WebviewAnimator;  ///< optional
    Ref<GViewButton> ItemSample;
    Ref<Transform> ItemContents;
    bool isClickable_ = false;
    bool isClicked = false;
    std::function<void()> onCloseEvent;
    std::vector<Ref<GViewButton>> viewButtons;
};

}  // namespace zentrox::plexcore
