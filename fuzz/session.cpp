// Feeds batches to a live session with a crate in it. An input is one byte that chooses the session's role, and then
// any number of events: a byte that says what happens and to which peer, followed for a batch by its bytes and size.

#include <cstdlib>

#include "engine/engine.h"
#include "engine/scene/object_builder.h"
#include "net/network_manager_for_objects.h"
#include "tests/support/scripted_transport.h"

namespace zentrox {
namespace {

FLAGS_ENUM(Role, std::uint8_t, Host = 1, Relayed = 2);

/// In the upper half of an event's byte, above the peer's index.
enum class Happening { Batch, Accept, Disconnect, Wait, Count };

constexpr int kMostEvents = 64;
constexpr int kFramesPerWait = 10;

constexpr std::string_view kCrate = R"({"position": [1, 0, 0], "components": {
    "RigidBody": {}, "BoxCollider": {"center": [0, 0.5, 0]},
    "NetworkPhysicsSyncer": {"_positionSync": "All"}, "NetworkPhysicsObject": {"_networkId": 300}}})";

/// One session, from its start to its end.
class FuzzedSession {
public:
    FuzzedSession(Engine& engine, Role role) : _engine(engine) {
        _session->UseTransport(std::make_unique<ScriptedTransport>());
        transport().relays = HasFlag(role, Role::Relayed);

        if (HasFlag(role, Role::Host)) {
            _session->StartHost("room", {}, eGameMode::Versus, false, true, "");
            transport().RaiseAccept(1);
            transport().RaiseAccept(2);
        } else {
            _session->StartClient(MatchUser{}, {});
            transport().Deliver(kHostClientId, Bytes{2, 0, 50, 0, 1, 0});
        }
        RunFrames(1);
        _crate = ObjectBuilder::Spawn(Json::Parse(kCrate));
        RunFrames(2);
    }

    ~FuzzedSession() {
        RunFrames(2);
        _session->Close(true);
        Destroy(_crate);
        Destroy(_session->object());
        RunFrames(1);
    }

    void PlayEvent(MessageReader& input) {
        const int event = input.ReadByte();
        const int peer = event % 16;

        switch (static_cast<Happening>(event / 16 % ToInt(Happening::Count))) {
            case Happening::Batch:
                transport().RaiseReceived(peer, input.ReadBytesAndSize());
                break;
            case Happening::Accept:
                if (_session->isHost() && peer != kHostClientId) {
                    transport().RaiseAccept(peer);
                }
                break;
            case Happening::Disconnect:
                transport().RaiseDisconnect(peer, eDisconnectReason::General);
                break;
            default:
                RunFrames(kFramesPerWait);
        }
        RunFrames(1);
    }

private:
    ScriptedTransport& transport() const { return static_cast<ScriptedTransport&>(_session->network()); }

    void RunFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            _engine.RunFrame();
        }
    }

    Engine& _engine;
    Ref<NetworkManagerForObjects> _session = SceneObject::Create("Session")->AddComponent<NetworkManagerForObjects>();
    Ref<SceneObject> _crate;
};

Engine& SharedEngine() {
    Log::SetConsoleLevel(LogLevel::Error);
    [[clang::no_destroy]] static Engine engine(
        {.dataFolder = std::filesystem::temp_directory_path() / "zentrox-fuzz", .headless = true});
    return engine;
}

void Play(MessageReader input) {
    try {
        FuzzedSession session(SharedEngine(), static_cast<Role>(input.ReadByte()));
        for (int count = 0; count < kMostEvents; ++count) {
            session.PlayEvent(input);
        }
    } catch (const MessageError&) {
        // The input has run out.
    }
}

}  // namespace
}  // namespace zentrox

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zentrox::Play(zentrox::MessageReader({data, size}));

    // Whatever a peer sends is worth a warning at most.
    if (zentrox::Log::errorCount() > 0) {
        std::abort();
    }
    return 0;
}
