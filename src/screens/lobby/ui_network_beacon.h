#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace zentrox {

class Animator;
class Graphic;
class Image;
class Text;

/// The connection beacon: a picture and a line that say, in every scene, whether this device hosts a room that waits,
/// is connecting, waits in another's room or plays, with a tag for ranked, local and friends' sessions.
class UINetworkBeacon : public Component {
public:
    MEMBER_ENUM(eState, int, None, HostWait, HostConnected, ConnectingClient, Client, ClientConnected, Hidden);

    /// Where the beacon stands in the home menu, clear of its pages.
    static constexpr float kHomeX = -637.17f;  // canvas units
    /// The room between the beacon and a round's result strip, which it rises above while the strip shows.
    static constexpr float kResultGap = 16;  // canvas units

    eState state() const { return _state.value(); }
    void SetLocalActive(bool active);
    void UpdateText();

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnLateFrame() override;

private:
    static eState SessionState();
    /// The name of the room that this device hosts, as the waiting line shows it.
    static std::string HostName();
    void OnStateChanged(eState state);
    void FollowHome(bool inHome);
    void KeepClearOfResult();
    void ShowParts(bool shown);

    Ref<Image> _beaconImage;
    Ref<Animator> _animator;  ///< optional, on the picture's object
    Ref<Text> _text;
    Ref<Graphic> _plate;  ///< optional, behind the picture and the text, and shown with them
    Ref<Text> _isLocal;
    Ref<SceneObject> _privateState;
    std::vector<Sprite> _stateSprite;  ///< by `eState`; an empty one shows nothing

    Observable<eState> _state{eState::None};
    bool updateText = false;
    bool imageEnable = false;
    int currentPlayerCount = 0;
    int maximumPlayerCount = 0;
    bool _inHome = false;
    bool _shown = true;    ///< the settings let the beacon show now
    bool _hasTag = false;  ///< the state has a tag line
    Vector2 _defaultPos{};
    std::optional<float> _restY;  ///< the beacon's own height above the bottom, captured once
};

}  // namespace zentrox
