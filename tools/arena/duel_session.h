#pragma once

#include "arena/fighter_choice.h"
#include "framework/match/input_type.h"
#include "online/network_manager_vosk.h"

namespace zentrox {

/// The game's session for a duel that has no selection before it: each side simply announces its fighter.
class DuelSession : public NetworkManagerVosk {
public:
    /// Far above the ids of the game's own messages.
    MEMBER_ENUM(eMessage, std::int16_t, Entry = 1000, Sighting);

    /// Takes the place of the game's session, which must be offline.
    template <std::derived_from<DuelSession> Session = DuelSession>
    static Ref<Session> Install(std::unique_ptr<INetworkTransport> transport) {
        SceneObject& holder = Uninstall();
        const Ref<Session> session = holder.AddComponent<Session>();
        Prepare(*session, std::move(transport));
        return session;
    }

    /// These two return whether the transport could listen or connect.
    bool Host();
    bool Join();

    /// Both sides know each other's profile.
    bool hasOpponent() const { return CurrentClientCount() == 2; }
    int opponentId() const { return 1 - clientId(); }

    /// Tells the opponent which fighter this side brings. Only the host's stage counts.
    void Announce(const FighterChoice& fighter, const std::string& stageName);
    /// Both sides have announced.
    bool isAgreed() const { return _fighters.size() == 2; }
    const std::string& stage() const { return _stage; }
    const FighterChoice& fighter(int client) const { return _fighters.at(client); }

    /// Fills the player slots as the selection would: this side's fighter first, steered by `input`.
    void TakeSeats(eInputType input) const;

protected:
    void Initialize() override;
    /// Stays where it is, while the game would go to the selection.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    void RecvId(MessageReader& reader) override { NetworkManagerForObjects::RecvId(reader); }

private:
    /// Destroys the game's session, and returns the object that held it.
    static SceneObject& Uninstall();
    static void Prepare(DuelSession& session, std::unique_ptr<INetworkTransport> transport);

    void RecvEntry(MessageReader& reader);
    void Enter(int client, const FighterChoice& fighter, const std::string& stageName);

    std::map<int, FighterChoice> _fighters;  ///< by client id
    std::string _stage;
};

}  // namespace zentrox
