#pragma once

#include <map>
#include <memory>

union SDL_Event;
struct _SDL_Haptic;

namespace zentrox {

class SdlPad;

/// The machine's own keyboard, mouse, touch screen and pads. This is the only reader of SDL's event queue.
class SdlDevices {
public:
    SdlDevices();
    ~SdlDevices();
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    /// Moves all that SDL has gathered into the input queue.
    void Pump();

    void SetCursorVisible(bool visible);
    void SetCursorLocked(bool locked);
    void SetTextEntry(bool active);

    bool canVibrate() const { return _vibrator != nullptr; }
    void Vibrate(int milliseconds);

private:
    void TranslatePadEvent(const SDL_Event& event);
    void OpenPad(int deviceIndex);

    std::map<int, std::shared_ptr<SdlPad>> _pads;  ///< by SDL's instance id
    _SDL_Haptic* _vibrator = nullptr;
};

}  // namespace zentrox
