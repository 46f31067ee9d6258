#pragma once

#include "engine/scene/component.h"

namespace zentrox {

/// Fills a part of a screen in the current language: when it is first enabled, and then at every change of language,
/// shown or not.
class UILocalizer : public Component {
public:
    /// It has been filled at least once.
    bool isReady() const { return _isReady; }
    void UpdateUI();

protected:
    virtual void Localize() = 0;

    void OnEnable() override { FollowLanguage(); }
    /// Fills it now or, if it is too early for that, with the first language. Only the first call does anything.
    void FollowLanguage();

private:
    bool _isFollowing = false;
    bool _isReady = false;
};

}  // namespace zentrox
