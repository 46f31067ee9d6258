// Plays the opponent of a live, armed duel, and sends the session whatever the input says. An input is a row of
// events: a byte that says what happens and who does it, followed by that event's details.
//
// Loading a battle and calling its fight cost as much as thousands of inputs, so one battle serves many, and the
// session takes the next of its roles with each new battle. A fault may therefore need the inputs before it: replay the
// whole corpus. For the same reason leaks are looked for only at the end: a search after each new input would scan the
// whole game's memory.

#include <cstdlib>

#include "arena/duel_session.h"
#include "battle/battle_manager.h"
#include "engine/engine.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"
#include "framework/startup/initializer.h"
#include "tests/support/scripted_transport.h"

namespace zentrox {
namespace {

FLAGS_ENUM(Role, std::uint8_t, Host = 1, Relayed = 2);

/// In the lower half of an event's byte.
enum class Happening {
    Batch,      ///< any bytes at all
    Message,    ///< a frame with any id
    Behaviour,  ///< a message to a behaviour of an object that exists
    Mirror,     ///< something that the session has sent, returned as the opponent's, with some bytes overwritten
    Wait,
    Comings,  ///< a peer joins or leaves
    Count,
};

constexpr int kMostEvents = 24;
/// A frame in which the bodies move costs as much as a hundred inputs, so such frames come between inputs, this seldom.
constexpr int kInputsPerMovingFrame = 32;
/// Even a frame in which they stand still costs more than all the events of an input. Within an input, a wait lets the
/// session alone handle what has come.
constexpr int kInputsPerStillFrame = 8;
constexpr int kInputsPerBattle = 4000;
/// A round that an input has ended is fed this many more.
constexpr int kInputsAfterTheEnd = 1000;
constexpr size_t kKeptBatches = 64;

constexpr std::array kStages{"stage_ring", "stage_city", "stage_castle"};
constexpr std::array kFighters{"Zwi:Sword:Shield@5", "Lobster::Frail@5", "Mud::Hammer@5", "Blue:Nunchaku:Katana@5",
                               "Coconut@5"};
/// The two creatures, what they hold, and the stage's first gadget and prop.
constexpr std::array<std::int16_t, 10> kObjects{1, 2, 1, 2, 10, 11, 20, 21, 100, 300};
constexpr int kMostBehaviours = 12;
constexpr int kMostSubIds = 17;

/// The duel's session, which can also handle what has come without the rest of a frame.
class FuzzedSession : public DuelSession {
public:
    void HandleArrivals() { OnFrame(); }
};

class FuzzedDuel {
public:
    FuzzedDuel() {
        Initializer::OverrideFirstScene("");
        Scenes::LoadNow("boot", LoadMode::Single);
        RunUntil(Initializer::isReady);
        _session = DuelSession::Install<FuzzedSession>(std::make_unique<ScriptedTransport>());
    }

    void Play(MessageReader input) {
        if (--_inputsLeft < 0) {
            BeginBattle();
        }
        if (_inputsLeft % kInputsPerMovingFrame == 0) {
            RunFrames(1);
        } else if (_inputsLeft % kInputsPerStillFrame == 0) {
            RunStillFrame();
        }
        try {
            for (int count = 0; count < kMostEvents; ++count) {
                PlayEvent(input);
            }
        } catch (const MessageError&) {  // NOLINT(bugprone-empty-catch)
            // The input has run out.
        }
        _session->HandleArrivals();

        std::vector<ScriptedTransport::Batch>& sent = transport().sent;
        sent.erase(sent.begin(), sent.end() - static_cast<int>(std::min(sent.size(), kKeptBatches)));
        if (!isFightOn()) {
            _inputsLeft = std::min(_inputsLeft, kInputsAfterTheEnd);
        }
    }

private:
    ScriptedTransport& transport() const { return static_cast<ScriptedTransport&>(_session->network()); }

    bool isFightOn() const {
        return _session->hasOpponent() && _session->GetObject(1) && _session->GetObject(2) &&
               BattleManager::isExists() && !BattleManager::Instance()->isFinished();
    }

    void BeginBattle() {
        ++_battleCount;
        _inputsLeft = kInputsPerBattle;
        _session->Close(true);
        RunFrames(2);
        RunUntil(std::not_fn(&SceneManager::IsSceneChanging));
        Scenes::LoadNow("theme_sample", LoadMode::Single);
        RunFrames(2);

        Meet(static_cast<Role>(_battleCount % 4));
        _session->TakeSeats(eInputType::Cpu);
        MatchInfos::SetMatchTime(99);
        MatchInfos::ClearWinCount();
        SceneManager::LoadWithFade(_session->stage(), SceneManager::kNoTips, 0, 0);
        RunUntil([this] { return isFightOn(); });
        // The bodies need not move while the sign holds the fight.
        RunUntil(
            [] {
                NetworkManagerVosk::battleReadyStarted = true;
                return VoskGameSystem::isFighting();
            },
            [] { return BattleManager::Instance()->timeScaleMode() == eTimeScaleMode::Ready; });
    }

    void Meet(Role role) {
        PlayerInfos::SetRule(eMatchRule::Vs_Solo, eGameMode::Versus);
        transport().relays = HasFlag(role, Role::Relayed);
        if (HasFlag(role, Role::Host)) {
            _opponent = 1;
            _session->Host();
            transport().RaiseAccept(_opponent);
        } else {
            _opponent = kHostClientId;
            _session->Join();
            transport().Deliver(_opponent, Bytes{2, 0, 50, 0, 1, ToInt(eGameMode::Versus)});
        }
        RunFrames(3);

        MessageWriter profile = NetworkManager::StartMessage(eMsgTypeVelquor::BasicProfile);
        profile.WriteByte(_opponent);
        BasicProfile::WriteMine(profile, *_session);
        profile.WriteByte(255);
        transport().Deliver(_opponent, profile.bytes());

        const char* const stage = kStages[_battleCount % kStages.size()];
        MessageWriter entry = NetworkManager::StartMessage(DuelSession::eMessage::Entry);
        entry.WriteByte(_opponent);
        entry.WriteString(kFighters[_battleCount % kFighters.size()]);
        entry.WriteString(stage);
        transport().Deliver(_opponent, entry.bytes());
        _session->Announce(FighterChoice::Parse(kFighters[(_battleCount + 1) % kFighters.size()]), stage);
        RunFrames(2);
    }

    void PlayEvent(MessageReader& input) {
        // Most events are the opponent's, since a stranger's get no further than the door.
        constexpr int kStrangerCount = 5;
        const int event = input.ReadByte();
        const int peer = event / 16 < kStrangerCount ? event / 16 : _opponent;

        switch (static_cast<Happening>(event % 16 % ToInt(Happening::Count))) {
            case Happening::Batch:
                transport().RaiseReceived(peer, ReadPayload(input));
                break;
            case Happening::Message:
                Deliver(peer, NetworkManager::StartMessage(input.ReadByte() % 128), input);
                break;
            case Happening::Behaviour:
                Deliver(peer, StartBehaviourMessage(input), input);
                break;
            case Happening::Mirror:
                Mirror(peer, input);
                break;
            case Happening::Comings:
                ComeOrGo(peer, input.ReadByte());
                break;
            default:
                _session->HandleArrivals();
        }
    }

    static ByteView ReadPayload(MessageReader& input) {
        const size_t size = input.ReadByte();
        return input.ReadBytes(std::min(size, input.remaining()));
    }

    void Deliver(int peer, MessageWriter frame, MessageReader& input) const {
        frame.WriteBytes(ReadPayload(input));
        transport().Deliver(peer, frame.bytes());
    }

    static MessageWriter StartBehaviourMessage(MessageReader& input) {
        MessageWriter frame = NetworkManager::StartMessage(eMsgTypeVelquor::Message);
        frame.WriteInt16(kObjects[input.ReadByte() % kObjects.size()]);
        frame.WriteUInt16(0);
        frame.WriteInt16(input.ReadByte() % kMostBehaviours);
        frame.WriteByte(input.ReadByte() % kMostSubIds);
        return frame;
    }

    void Mirror(int peer, MessageReader& input) const {
        constexpr size_t kHeaderSize = 4;
        const std::vector<Bytes> frames = transport().FramesTo(ScriptedTransport::kEveryone);
        const size_t choice = input.ReadByte();
        const std::int16_t object = kObjects[input.ReadByte() % kObjects.size()];
        const size_t offset = kHeaderSize + input.ReadByte();
        const ByteView patch = ReadPayload(input);
        if (frames.empty()) {
            return;
        }

        Bytes frame = frames[choice % frames.size()];
        frame.resize(std::max({frame.size(), kHeaderSize + sizeof object, offset + patch.size()}));
        std::memcpy(&frame[kHeaderSize], &object, sizeof object);
        std::ranges::copy(patch, frame.begin() + static_cast<int>(offset));
        transport().Deliver(peer, frame);
    }

    /// Few of the 256 ways make anybody leave. The opponent leaves only in a battle's last inputs, because that is the
    /// end of the duel, and a new one costs as much as thousands of inputs.
    void ComeOrGo(int peer, int way) const {
        const bool mayLeave = peer != _opponent || _inputsLeft < kInputsAfterTheEnd;
        if (const std::optional<eDisconnectReason> reason = EnumFromInt<eDisconnectReason>(way - 100);
            reason && mayLeave) {
            transport().RaiseDisconnect(peer, *reason);
        } else if (_session->isHost() && peer > _opponent) {
            transport().RaiseAccept(peer);
        }
    }

    /// A frame in which the game moves on, but no time passes for the bodies.
    void RunStillFrame() {
        const float scale = Time::scale();
        Time::SetScale(0);
        _engine.RunFrame();
        // Unless the game has set a time scale of its own.
        if (Time::scale() == 0) {
            Time::SetScale(scale);
        }
    }

    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            _engine.RunFrame();
        }
    }

    void RunUntil(const std::function<bool()>& condition, const std::function<bool()>& isStill = [] { return false; }) {
        constexpr int kMostFrames = 30 * Time::kFramesPerSecond;
        for (int frame = 0; !condition(); ++frame) {
            if (frame == kMostFrames) {
                throw std::runtime_error("the battle did not begin");
            }
            if (isStill()) {
                RunStillFrame();
            } else {
                _engine.RunFrame();
            }
        }
    }

    Engine _engine{{.dataFolder = std::filesystem::temp_directory_path() / "zentrox-fuzz", .headless = true}};
    Ref<FuzzedSession> _session;
    int _opponent = 0;
    size_t _battleCount = 0;
    int _inputsLeft = 0;
};

}  // namespace
}  // namespace zentrox

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // First, so that the command line can ask for it after all.
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static std::string noLeakSearch = "-detect_leaks=0";
    arguments.insert(arguments.begin() + 1, noLeakSearch.data());
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrox;
    Log::SetConsoleLevel(LogLevel::Error);
    [[clang::no_destroy]] static FuzzedDuel duel;
    duel.Play(MessageReader({data, size}));

    // Whatever a peer sends is worth a warning at most.
    if (Log::errorCount() > 0) {
        std::abort();
    }
    return 0;
}
