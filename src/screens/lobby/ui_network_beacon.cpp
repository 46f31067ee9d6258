/*
 * Polls the session late in each frame, reduces it to one state and draws that state's picture,
 * line and tag. OnLateFrame sets `_state`; OnStateChanged picks the sprite and the private mark
 * and has UpdateText write the words. Visibility is kept apart from the state, in `_shown`,
 * `imageEnable` and `_hasTag`, so hiding the HUD does not lose what is behind it. Position is
 * split as well: FollowHome moves x and KeepClearOfResult moves y.
 */
#include "screens/lobby/ui_network_beacon.h"

#include "battle/battle_manager.h"
#include "engine/animation/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/localization/localization.h"
#include "framework/settings/configure.h"
#include "menus/home/ui_home.h"
#include "menus/shop/ui_shop.h"
#include "net/network_manager.h"
#include "screens/results/ui_versus_result.h"

namespace zentrox {

using enum LocalizedTextKey;

REGISTER_COMPONENT(UINetworkBeacon);

void UINetworkBeacon::ListFields(FieldList& fields) {
    fields.Add("_beaconImage", _beaconImage);
    fields.Add("_text", _text);
    fields.Add("_plate", _plate);
    fields.Add("_isLocal", _isLocal);
    fields.Add("_privateState", _privateState);
    fields.Add("_stateSprite", _stateSprite);
}

void UINetworkBeacon::OnCreate() {
    _animator = _beaconImage->GetComponent<Animator>();
    _beaconImage->SetEnabled(false);
    if (_animator) {
        _animator->SetEnabled(false);
    }
    _text->object().SetActive(false);
    if (_plate) {
        _plate->SetEnabled(false);
    }
    _privateState->SetActive(false);
    SetLocalActive(false);
    _state.Subscribe(this, &UINetworkBeacon::OnStateChanged);
}

void UINetworkBeacon::OnLateFrame() {
    if (!NetworkManager::isExists()) {
        return;
    }
    const NetworkManager& session = *NetworkManager::Instance();
    if (NetworkManager::isOnline()) {
        const bool inHome = UIHome::isExists();
        if (inHome != _inHome) {
            FollowHome(inHome);
        }
        KeepClearOfResult();
        // The early return skips ShowParts and the count check below, so the HUD setting is not
        // applied while the shop is open over the home menu.
        if (inHome && UIShop::isActive()) {
            _state.Set(eState::Hidden);
            return;
        }
        // Set before ShowParts, because OnStateChanged shows the parts whatever the HUD setting
        // says; the other way round, a change of state in a battle would undo the hiding for a
        // frame.
        _state.Set(SessionState());
        // A player who hides the HUD sees the beacon in a battle only while the room still looks for players.
        ShowParts(!(BattleManager::isExists() && Configure::hideHud()) || session.isMatchmaking());
    } else {
        _state.Set(eState::None);
    }
    // The counts can change while the state stays the same, as when a third player enters a room
    // for four. Comparing them with those last written refreshes the line without formatting it
    // every frame.
    if (std::exchange(updateText, false) || session.CurrentPlayerCount() != currentPlayerCount ||
        session.MaximumPlayerCount() != maximumPlayerCount) {
        UpdateText();
    }
}

UINetworkBeacon::eState UINetworkBeacon::SessionState() {
    const NetworkManager& session = *NetworkManager::Instance();
    if (session.isHost()) {
        if (session.isMatchReady()) {
            return eState::HostConnected;
        }
        return session.isMatchmaking() ? eState::HostWait : eState::Hidden;
    }
    if (!session.IsConnected()) {
        return session.IsConnecting() ? eState::ConnectingClient : eState::None;
    }
    // A room for four with two in it gives Client; with four in it, or with two once a battle
    // exists, it gives ClientConnected.
    if (!BattleManager::isExists() && session.CurrentPlayerCount() < session.MaximumPlayerCount()) {
        return eState::Client;
    }
    return eState::ClientConnected;
}

void UINetworkBeacon::FollowHome(bool inHome) {
    UiRect& rect = UiRect::Of(object());
    // Read before the first move: `_inHome` starts false, so the first call is the one that enters
    // the home menu, and x is still the original one. A zero vector stands for not yet read.
    if (_defaultPos == Vector2{}) {
        _defaultPos = rect.offset();
    }
    // Keeps the present y, which KeepClearOfResult may have raised.
    rect.SetOffset({inHome ? kHomeX : _defaultPos.x, rect.offset().y});
    _inHome = inHome;
}

// The result strip fills the bottom of the screen, where the beacon stands, and names the players already.
void UINetworkBeacon::KeepClearOfResult() {
    UiRect& rect = UiRect::Of(object());
    if (!_restY) {
        _restY = rect.offset().y;
    }
    float y = *_restY;
    if (const Ref<UIVersusResult> result = UIVersusResult::shown()) {
        const UiRect& strip = UiRect::Of(result->object());
        // With a rest height of 40 and a strip at 0 that is 200 high, y becomes 216; once the
        // strip is gone it falls back to 40.
        y = std::max(y, strip.offset().y + strip.height() + kResultGap);
    }
    if (y != rect.offset().y) {
        rect.SetOffset({rect.offset().x, y});
    }
}

void UINetworkBeacon::ShowParts(bool shown) {
    const bool picture = shown && imageEnable;
    _beaconImage->SetEnabled(picture);
    if (_animator) {
        _animator->SetEnabled(picture);
    }
    _text->object().SetActive(picture);
    if (_plate) {
        _plate->SetEnabled(picture);
    }
    _shown = shown;
    // The tag depends on `shown` but not on the picture, so a state without a sprite can still
    // carry one.
    SetLocalActive(_hasTag && shown);
}

void UINetworkBeacon::OnStateChanged(eState state) {
    const int pictures = static_cast<int>(_stateSprite.size());
    // States beyond the list take its last sprite: with three sprites, Client (4) gets index 2. An
    // empty list gives -1, which the range check below turns into no picture.
    int index = std::min(ToInt(state), pictures - 1);
    if (state == eState::Hidden) {
        index = NetworkManager::isExists() && NetworkManager::Instance()->isHost() ? ToInt(eState::HostWait)
                                                                                   : ToInt(eState::Client);
    }
    const Sprite picture = index >= 0 && index < pictures ? _stateSprite[index] : Sprite{};
    imageEnable = static_cast<bool>(picture);
    if (imageEnable) {
        _beaconImage->SetSprite(picture);
    }
    ShowParts(true);
    _privateState->SetActive(state != eState::None && NetworkManager::isExists() &&
                             NetworkManager::Instance()->matchVisibilty() == eVisibilty::Friend);
    // Reads state(), not the argument, so `_state` must hold the new value by the time it
    // notifies.
    UpdateText();
}

// A ranked search hosts its room under no name, yet the one who waits in it is this device's own player.
std::string UINetworkBeacon::HostName() {
    const std::string name = NetworkManager::hostNameForUI();
    return name.empty() ? NetworkManager::UserName(0) : name;
}

void UINetworkBeacon::SetLocalActive(bool active) { _isLocal->object().SetActive(active); }

void UINetworkBeacon::UpdateText() {
    if (!NetworkManager::isExists()) {
        return;
    }
    const NetworkManager& session = *NetworkManager::Instance();
    currentPlayerCount = session.CurrentPlayerCount();
    maximumPlayerCount = session.MaximumPlayerCount();
    const auto counted = [this](const std::string& names) {
        return Format(Localization::Get(ONLINE_WAIT_BEACON), names, currentPlayerCount, maximumPlayerCount);
    };
    switch (state()) {
        case eState::HostWait:
            _text->SetText(counted(HostName()));
            break;
        case eState::Client:
            _text->SetText(counted(session.GetMembersNames(false)));
            break;
        case eState::HostConnected:
        case eState::ClientConnected:
            _text->SetText(Format(Localization::Get(ONLINE_CONNECTED), session.GetMembersNames(true)));
            break;
        case eState::ConnectingClient:
            _text->SetText(Localization::Get(ONLINE_CONNECTING));
            break;
        case eState::Hidden:
            _text->SetText("");
            break;
        case eState::None:
            break;
    }

    _hasTag = state() != eState::None;
    // The first test that fits names the tag, so a ranked session over a local network reads
    // WORD_RANK, not WORD_LOCAL. When none fits, `_hasTag` is withdrawn, which keeps the tag off
    // in later ShowParts calls too.
    if (_hasTag && session.sessionType() == eSessionType::RankMatch) {
        _isLocal->SetText(Localization::Get(WORD_RANK));
    } else if (_hasTag && session.currentNetworkInfra() == eNetworkInfra::Photon) {
        _isLocal->SetText("");
    } else if (_hasTag && session.networkType() == eNetworkType::Local) {
        _isLocal->SetText(Localization::Get(WORD_LOCAL));
    } else if (_hasTag && session.sessionType() == eSessionType::FriendMatch) {
        _isLocal->SetText(Localization::Get(WORD_FRIEND));
    } else {
        _hasTag = false;
    }
    SetLocalActive(_hasTag && _shown);
}

}  // namespace zentrox
