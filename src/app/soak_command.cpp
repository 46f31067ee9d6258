// The play scripts' command `soak SECONDS`: random input on every device, drawn from the run's seed.

#include <map>
#include <memory>

#include "app/script_line.h"
#include "engine/core/math/random.h"
#include "engine/input/controllers/controllers.h"
#include "engine/input/input_queue.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls/control.h"
#include "engine/ui/ui_inspection.h"

namespace zentrox {
namespace {

using namespace input_events;

/// Random input that changes no text for this long has found a dead end.
constexpr int kStuckSeconds = 90;
constexpr int kFirstPadDevice = -100;  ///< clear of the real pads and of the script's own
constexpr int kFingerCount = 3;

/// A key or button that is listed twice is pressed twice as often.
constexpr std::array kKeys{Key::Up,     Key::Down,      Key::Down,   Key::Left,  Key::Right, Key::Return, Key::Return,
                           Key::Return, Key::Backspace, Key::Escape, Key::Space, Key::W,     Key::A,      Key::S,
                           Key::D,      Key::Q,         Key::E,      Key::Z,     Key::C,     Key::R};
constexpr std::array kMenuButtons{PadElement::FaceDown,  PadElement::FaceDown, PadElement::FaceDown,
                                  PadElement::FaceRight, PadElement::DPadUp,   PadElement::DPadDown,
                                  PadElement::DPadLeft,  PadElement::DPadRight};

/// A player who has no idea: picks up a device, hammers at it for a while, and picks up another.
class RandomPlayer {
public:
    void Play() {
        for (auto due = _later.begin(); due != _later.end() && due->first <= _frame; due = _later.erase(due)) {
            QueueInput(due->second);
        }
        if (_frame++ == 0) {
            for (int pad = 0; pad < Controllers::kPlayerCount; ++pad) {
                Plug(pad, 0);
            }
        }
        if (OneIn(90)) {
            _device = Pick(std::array{&RandomPlayer::UseKeys, &RandomPlayer::UsePads, &RandomPlayer::UseMouse,
                                      &RandomPlayer::UseFingers});
        }
        if (OneIn(10)) {
            (this->*_device)();
        }
    }

    /// Lets go of everything.
    void Finish() {
        for (const auto& [frame, event] : std::exchange(_later, {})) {
            QueueInput(event);
        }
    }

private:
    bool OneIn(int count) { return _random.Range(0, count) == 0; }

    template <class List>
    List::value_type Pick(const List& list) {
        return list[_random.Range(0, static_cast<int>(list.size()))];
    }

    int HoldFrames() { return _random.Range(1, OneIn(8) ? 90 : 8); }
    void After(int frames, Any event) { _later.emplace(_frame + frames, std::move(event)); }

    void Plug(int pad, int frames) {
        After(frames, PadPlugged{kFirstPadDevice - pad, {.name = "Soak Pad", .hardwareId = "soak", .hasRumble = true}});
    }

    /// Mostly on a control, since blind taps seldom hit one.
    Vector2 PickPoint() {
        const std::vector<Ref<Control>> controls = Scenes::FindAll<Control>();
        if (controls.empty() || OneIn(4)) {
            return {_random.Range(0.0f, Screen::size().x), _random.Range(0.0f, Screen::size().y)};
        }
        const Vector3 middle = Pick(controls)->transform().position();
        return {middle.x, middle.y};
    }

    void UseKeys() {
        const Key key = Pick(kKeys);
        After(0, KeyChanged{key, true});
        After(HoldFrames(), KeyChanged{key, false});
    }

    void UsePads() {
        const int pad = OneIn(3) ? _random.Range(0, Controllers::kPlayerCount) : 0;
        const int device = kFirstPadDevice - pad;
        if (OneIn(200)) {
            After(0, PadUnplugged{device});
            Plug(pad, HoldFrames());
            return;
        }
        const PadElement element = OneIn(2) ? Pick(kMenuButtons) : PadElement{_random.Range(0, kPadElementCount)};
        After(0, PadChanged{device, element, IsStickAxis(element) ? _random.Range(-1.0f, 1.0f) : 1});
        After(HoldFrames(), PadChanged{device, element, 0});
    }

    void UseMouse() {
        const Vector2 point = PickPoint();
        After(0, MouseMoved{point, point - Input::mousePosition()});
        if (OneIn(10)) {
            After(0, WheelTurned{_random.Range(-3.0f, 3.0f)});
            return;
        }
        const MouseButton button = OneIn(6) ? MouseButton::Right : MouseButton::Left;
        After(2, MouseButtonChanged{button, true});
        After(2 + HoldFrames(), MouseButtonChanged{button, false});
    }

    void UseFingers() {
        const int finger = _random.Range(0, kFingerCount);
        const int frames = HoldFrames();
        // A second tap on the same place is what confirms.
        _touchPoint = OneIn(2) ? PickPoint() : _touchPoint;
        const Vector2 end = OneIn(5) ? PickPoint() : _touchPoint;
        After(0, FingerChanged{finger, TouchPhase::Began, _touchPoint});
        After(frames / 2, FingerChanged{finger, TouchPhase::Moved, end});
        After(frames, FingerChanged{finger, TouchPhase::Ended, end});
    }

    RandomStream _random{Application::options().seed};
    int _frame = 0;
    void (RandomPlayer::*_device)() = &RandomPlayer::UsePads;
    Vector2 _touchPoint;
    std::multimap<int, Any> _later;  ///< by the frame in which each is due
};

class Soak {
public:
    explicit Soak(int seconds) : _framesLeft(seconds * Time::kFramesPerSecond) {}

    bool Advance() {
        // Leaving the game would end the soak early, and look like a success.
        if (const Ref<SceneObject> exit = Scenes::FindByTag("QuitsGame")) {
            exit->SetActive(false);
        }
        if (_framesLeft % Time::kFramesPerSecond == 0) {
            LookAtScreen();
        }
        if (_framesLeft-- > 0) {
            _player.Play();
            return false;
        }
        _player.Finish();
        for (const auto& [scene, seconds] : _secondsByScene) {
            Log::Info("Soak:{0}:{1} s", scene, seconds);
        }
        return true;
    }

private:
    void LookAtScreen() {
        ++_secondsByScene[Scenes::activeName()];
        const std::vector<std::string> texts = VisibleTexts();
        _stillSeconds = std::exchange(_texts, texts) == texts ? _stillSeconds + 1 : 0;
        if (_stillSeconds >= kStuckSeconds) {
            throw ScriptError(
                Format("stuck in {0}: no text has changed for {1} s", Scenes::activeName(), kStuckSeconds));
        }
    }

    int _framesLeft;
    RandomPlayer _player;
    std::vector<std::string> _texts;
    int _stillSeconds = 0;
    std::map<std::string, int> _secondsByScene;
};

ScriptStep ParseSoak(ScriptLine& line) {
    constexpr int kMostSeconds = 24 * 60 * 60;
    // Scripts are read before the engine has its seed.
    return [seconds = line.Integer("seconds", 1, kMostSeconds), soak = std::shared_ptr<Soak>()]() mutable {
        if (!soak) {
            soak = std::make_shared<Soak>(seconds);
        }
        return soak->Advance();
    };
}

REGISTER_SCRIPT_COMMAND("soak", ParseSoak);

}  // namespace
}  // namespace zentrox
