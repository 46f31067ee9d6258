/*
 * Runs the two-player campaign over one message id, UpdateCoop, whose first byte tells which co-op
 * message follows. The host's SendLevel and the client's SendClientReady each raise their own flag
 * locally and, through RecvLevel and RecvClientReady, the same flag on the other side. A side that
 * sees both flags calls OnBothReady, which raises the event and lowers them again. Units travel
 * beside this handshake: OnFrame sends the own unit once it is marked dirty, and RecvUnit keeps
 * the partner's. OnContinue and OnDisconnected clear the wave and the dead flags that came from
 * the host.
 */
#include "online/network_coop.h"

#include <cmath>

#include "battle/campaign/campaign_manager.h"
#include "battle/levels/level_dictionary.h"
#include "creatures/spawning/creature_spawner_level.h"
#include "engine/core/format.h"
#include "framework/localization/text_localizer.h"
#include "framework/match/player_infos.h"
#include "framework/scenes/scene_manager.h"
#include "menus/home/ui_home.h"
#include "net/network_manager.h"
#include "online/account/accounts.h"
#include "online/match_messages.h"
#include "screens/campaign/ui_very_hard.h"

namespace zentrox {
namespace {

/// The difficulties that a level can be chosen at: normal, hard, and each of the very hard ones.
bool IsOfferedDifficulty(int difficulty) {
    constexpr int kHard = 1;
    for (int veryHard = 0; veryHard < UIVeryHard::VHARD_COUNT; ++veryHard) {
        if (difficulty == UIVeryHard::GetDifficulty(veryHard)) {
            return true;
        }
    }
    return difficulty == 0 || difficulty == kHard;
}

// Null when there is no manager: Send then drops its message and OnFrame does nothing.
NetworkManager* Session() { return NetworkManager::isExists() ? NetworkManager::Instance().get() : nullptr; }

}  // namespace

REGISTER_COMPONENT(NetworkCoop);

void NetworkCoop::ListFields(FieldList& fields) {
    fields.Add("_timeCount", _timeCount);
    fields.Add("_destination", _destination);
}

bool NetworkCoop::IsCoop() {
    // The order counts: Session() is dereferenced last and relies on isOnline() being false when
    // there is no manager.
    return isExists() && NetworkManager::isOnline() && Session()->gameMode() == eGameMode::Campaign;
}

bool NetworkCoop::buddyIsReady() {
    if (NetworkManager::isOnlineClient()) {
        return true;
    }
    // On the host the answer turns with receivedUnit, which RecvUnit fills and OnDisconnected
    // empties.
    return NetworkManager::IsHost() && isExists() && Instance()->receivedUnit.has_value();
}

ContinueState NetworkCoop::continueState() { return isExists() ? Instance()->_continueState : ContinueState::None; }

void NetworkCoop::SetContinueState(ContinueState state) {
    _continueState = state;
    // Leaving withdraws both flags. If one stayed up, the next single ready would complete the
    // pair by itself.
    if (state == ContinueState::Retreat) {
        ClearReady();
    }
}

void NetworkCoop::Initialize() { StartRoutine(Register()); }

// A routine, because the managers may not exist yet when this component is initialized. The
// session's hooks are set before the wait for the scene manager, so a late scene manager does not
// hold up messages.
Routine NetworkCoop::Register() {
    co_await Until(&NetworkManager::isExists);
    NetworkManager& session = *NetworkManager::Instance();
    // All co-op messages share one id, so a fixed sender rule could not serve both the host's
    // messages and the client's; JudgeSender picks the rule by the first byte.
    session.RegisterHandler(eMsgTypeVosk::UpdateCoop, &NetworkCoop::JudgeSender, this, &NetworkCoop::ReadCoop);
    session.onDisconnected.Subscribe(this, &NetworkCoop::OnDisconnected);
    session.onAccepted.Subscribe(this, &NetworkCoop::OnAccepted);
    co_await Until(&SceneManager::isExists);
    SceneManager::Instance()->onSceneChange.Subscribe(this, &NetworkCoop::OnSceneChange);
}

void NetworkCoop::OnDestroy() {
    Log::Info("NetworkCoop:OnDestroy");
    // The handler was registered with this object's pointer, so it has to go before the object
    // does. If the manager went first, there is nothing to remove it from.
    if (NetworkManager::isExists()) {
        NetworkManager::Instance()->RemoveHandler(eMsgTypeVosk::UpdateCoop);
    }
    SingletonBehaviourDontDestroy::OnDestroy();
}

// The level and the decision after it are the host's; only a client says that it is ready.
eVerdict NetworkCoop::JudgeSender(NetworkMessage message) {
    using enum eMsgTypeCoop;
    // The message is a by-value parameter, so this read does not move ReadCoop's position, and
    // ReadCoop reads the same byte again. A number outside the enum lands in the default case and
    // is left for ReadCoop to ignore. Spawn takes the default as well.
    switch (static_cast<eMsgTypeCoop>(message.ReadByte())) {
        case Level:
        case Continue:
        case Retreat:
        case LevelTime:
            return senders::Host(message);
        case ClientReady:
            return senders::AdmitIf(message.sender() != kHostClientId && NetworkManager::IsHost());
        default:
            return senders::Anyone(message);  // a unit names its owner, which its reading checks
    }
}

void NetworkCoop::OnFrame() {
    NetworkManager* session = Session();
    if (!session || session->gameMode() != eGameMode::Campaign) {
        return;
    }
    // The own unit follows the home screen only while that exists; in other scenes _myUnit keeps
    // what was taken there last.
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        if (const UnitParamForSave* shown = home->GetUnit(0)) {
            _myUnit.Set(shown);
            if (const PlayerInfo* first = PlayerInfos::GetPlayerInfo(0, eGameMode::Campaign)) {
                _myUnit.color = first->color;
            }
        }
    }
    if (session->isMatchReady()) {
        // RecvUnit on the other side compares this id with the sender, so a unit that went out
        // with a stale id would be refused.
        _myUnit.networkId = session->GetPlayerNetworkId(0);
        // Once the partner's profile is here, so that what is sent cannot overtake its id.
        if (_myUnit.isReady() && _myUnit.isDirty && session->CurrentClientCount() >= session->MaximumClientCount()) {
            SendUnit(_myUnit);
            // One send is enough until something marks the unit dirty again, as OnDisconnected
            // does so that the next partner gets it too.
            _myUnit.isDirty = false;
        }
    }
}

MessageWriter NetworkCoop::StartMessage(eMsgTypeCoop type) {
    // The type goes in before any payload, because JudgeSender and ReadCoop both take it as the
    // first byte.
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::UpdateCoop);
    writer.WriteEnum(type);
    return writer;
}

void NetworkCoop::Send(const MessageWriter& writer) {
    if (NetworkManager* session = Session()) {
        // Nothing here repeats a lost message, so a dropped level or ready would leave one side
        // waiting.
        session->Send(writer, eNetworkChannels::Reliable);
    }
}

void NetworkCoop::SendUnit(const UnitParamForNetwork& unit) {
    MessageWriter writer = StartMessage(eMsgTypeCoop::Unit);
    unit.Write(writer);
    Send(writer);
    Log::Info("SendUnit");
}

// Sends whether or not the unit is dirty, and leaves that mark alone. SendLevel and
// SendClientReady call it first, so the unit is sent ahead of the message that can start the
// battle.
void NetworkCoop::SendMyUnit() {
    if (!isExists() || !Instance()->_myUnit.isReady()) {
        return;
    }
    UnitParamForNetwork& mine = Instance()->_myUnit;
    mine.networkId = Session()->GetPlayerNetworkId(0);
    SendUnit(mine);
}

void NetworkCoop::SendSpawn() { Send(StartMessage(eMsgTypeCoop::Spawn)); }

// Leaves the sender's own _continueState as it is; the state becomes Continue where ReadCoop
// handles the message.
void NetworkCoop::SendContinue() {
    Log::Info("SendContinue");
    Send(StartMessage(eMsgTypeCoop::Continue));
}

void NetworkCoop::SendRetread() {
    if (isExists()) {
        // The receiver lowers its flags in SetContinueState; lowering them here too lets both
        // sides enter the next handshake from false.
        Instance()->ClearReady();
    }
    Send(StartMessage(eMsgTypeCoop::Retreat));
}

void NetworkCoop::SendLevelTime(std::uint32_t steps) {
    MessageWriter writer = StartMessage(eMsgTypeCoop::LevelTime);
    writer.WriteUInt32(steps);
    Send(writer);
    Log::Info("SendLevelTime:{0}", steps);
}

void NetworkCoop::OnContinue() {
    if (isExists()) {
        NetworkCoop& coop = *Instance();
        coop._continueState = ContinueState::None;
        coop.levelSpawnIndex = 0;
        // RecvLevel only adds bits to this, so without the reset the last level's dead would count
        // in the next one.
        coop.levelEnemiesDeadFlags = 0;
    }
}

PlayerInfo NetworkCoop::GetReceivedPlayerInfo() {
    const std::optional<UnitParamForNetwork>& unit = Instance()->receivedUnit;
    // Gives a default PlayerInfo until a unit has arrived. On a client buddyIsReady() can be true
    // before then.
    return unit ? unit->CloneNetworkPlayerInfo() : PlayerInfo{};
}

void NetworkCoop::SendLevel() {
    if (!isExists()) {
        return;
    }
    NetworkCoop& coop = *Instance();
    SendMyUnit();

    // Both stay 0 when no campaign or spawner exists, which tells the partner to start at the
    // first wave with nobody dead.
    int spawnIndex = 0;
    int deadFlags = 0;
    if (const Ref<CampaignManager> campaign = CampaignManager::InstanceIfExist()) {
        if (const Ref<CreatureSpawnerLevel> spawner = campaign->spawner()) {
            spawnIndex = spawner->spawnIndex();
            deadFlags = spawner->enemiesDeadFlag();
        }
    }
    // RecvLevel reads the fields in this order and at these widths: four bytes, then a 32-bit
    // integer. A change here needs the same change there.
    MessageWriter writer = StartMessage(eMsgTypeCoop::Level);
    writer.WriteByte(static_cast<std::uint8_t>(ToInt(CampaignManager::stageIndex())));
    writer.WriteByte(static_cast<std::uint8_t>(CampaignManager::levelIndex()));
    writer.WriteByte(static_cast<std::uint8_t>(CampaignManager::difficulty()));
    // An endless level's count can outgrow a byte. Clamped, 300 goes out as 255; a bare cast would
    // wrap it to 44.
    writer.WriteByte(static_cast<std::uint8_t>(std::clamp(spawnIndex, 0, 255)));
    writer.WriteInt32(deadFlags);
    Send(writer);

    coop.SetTimeCountActive(false, false);
    // Before a connection stands, the session's attribute takes the user name and the destination:
    // for stage 2 and level index 3 it ends in "|2-4".
    if (NetworkManager* session = Session(); session && !session->IsConnected()) {
        const std::string where = DestinationOf(CampaignManager::stageIndex(), CampaignManager::levelIndex());
        session->UpdateHostAttribute(Accounts::UserName() + "|" + where, {});
    }
    // A host already in the battle only tells a partner who joins late; over the fight the destination would stay
    // on through the levels after it.
    if (UIHome::isExists()) {
        coop.UpdateDestinationText();
    }
    // Raised before the test below, since OnBothReady lowers it again. If the client's ready came
    // first, RecvClientReady found hostReady false, and this call is what completes the pair.
    coop.hostReady = true;
    if (coop.clientReady && coop.onBothReady.hasSubscribers()) {
        coop.OnBothReady();
    }
    Log::Info("SendLevel");
}

void NetworkCoop::SendClientReady() {
    if (!isExists()) {
        return;
    }
    NetworkCoop& coop = *Instance();
    SendMyUnit();
    coop.Send(StartMessage(eMsgTypeCoop::ClientReady));
    coop.clientReady = true;
    Log::Info("SendReady");
    // The level may have come before the player was ready, and then the battle begins here.
    // Otherwise RecvLevel finds clientReady raised and begins it.
    if (coop.hostReady) {
        coop.OnBothReady();
    }
}

void NetworkCoop::ReadCoop(NetworkMessage& message) {
    // Elsewhere it would choose a level and start a battle. A client hears everything from its host, whose judgement
    // of the sender comes first, so it is checked here.
    if (!IsCoop()) {
        throw MessageError("co-op outside a session of the campaign");
    }
    const std::uint8_t type = message.ReadByte();
    const std::optional<eMsgTypeCoop> known = EnumFromInt<eMsgTypeCoop>(type);
    if (!known) {
        return;  // a later build's
    }
    Log::Info("ReadCoop:{0}", *known);
    switch (*known) {
        case eMsgTypeCoop::Unit:
            RecvUnit(message);
            break;
        case eMsgTypeCoop::ClientReady:
            // Only a host waits for it; a client that took one would answer with a level of its own.
            if (!NetworkManager::IsHost()) {
                throw MessageError("a ready that only a host may hear");
            }
            RecvClientReady();
            break;
        case eMsgTypeCoop::Spawn:
            onRecvSpawn.Raise();
            break;
        case eMsgTypeCoop::Level:
            RecvLevel(message);
            break;
        case eMsgTypeCoop::Continue:
            SetContinueState(ContinueState::Continue);
            break;
        case eMsgTypeCoop::Retreat:
            SetContinueState(ContinueState::Retreat);
            break;
        case eMsgTypeCoop::LevelTime:
            RecvLevelTime(message);
            break;
    }
}

void NetworkCoop::RecvUnit(NetworkMessage& message) {
    // Reading goes into a copy that is stored only after the owner check, so a refused message
    // leaves receivedUnit untouched. The copy starts from the last unit, so a field that Read does
    // not write keeps its earlier value.
    UnitParamForNetwork unit = receivedUnit.value_or(UnitParamForNetwork{});
    unit.Read(message);
    // The id's client part must be the sender, and the sender must not be this device, whose own
    // unit would otherwise take the partner's place.
    if (NetworkManager::NetworkIdToClientAndLocalId(unit.networkId).client != message.sender() ||
        message.sender() == Session()->clientId()) {
        throw MessageError("a unit of another player than its sender");
    }
    receivedUnit = unit;
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        home->GetViewModel(1)->SetAltColor(unit.color);
        // Passes the address of the member, not of the local copy, which ends with this call.
        home->SetUnitNetwork(&*receivedUnit, 1);
    }
}

void NetworkCoop::RecvLevel(MessageReader& reader) {
    const int stage = reader.ReadByte();
    const int level = reader.ReadByte();
    const int difficulty = reader.ReadByte();
    const int spawnIndex = reader.ReadByte();
    const int deadFlags = reader.ReadInt32();
    const LevelDictionary* catalogue = LevelDictionary::Instance();
    const LevelDictionary::Stage* played = catalogue ? catalogue->GetStage(static_cast<eStages>(stage)) : nullptr;
    // Evaluated left to right: the stage must be non-null before its level count is asked for, and
    // the ranges and the difficulty must hold before the lookup. Level is zero-based, so with ten
    // levels 9 passes and 10 does not. Everything is checked before the campaign is touched, so a
    // refused message changes nothing.
    const LevelSpawnData* data =
        played && stage < catalogue->stageCount() && level < played->levelCount() && IsOfferedDifficulty(difficulty)
            ? played->GetLevelSpawnData(level, difficulty)
            : nullptr;
    if (!data) {
        throw MessageError("a level that this game lacks");
    }
    // An endless level replays its enemies, so only its count of them has no end; and a lesson's scene lists its own.
    if (!data->IsInfinit() && !data->spawnData.empty() && spawnIndex > std::ssize(data->spawnData)) {
        throw MessageError("a wave beyond the level's enemies");
    }

    CampaignManager::SetLevel(static_cast<eStages>(stage), level);
    CampaignManager::SetDifficulty(difficulty);
    levelSpawnIndex = spawnIndex;
    // Merged, not replaced: 0101 held here and 0010 received give 0111, so no enemy already marked
    // dead comes back.
    levelEnemiesDeadFlags |= deadFlags;
    SetTimeCountActive(false, false);
    // Must follow SetLevel, because the text is built from the campaign's current stage and level.
    UpdateDestinationText();
    hostReady = true;
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        home->ChangeBackGround(static_cast<eStages>(stage));
    }
    if (clientReady) {
        OnBothReady();
    }
    Log::Info("RecvLevel");
}

void NetworkCoop::RecvLevelTime(MessageReader& reader) {
    const std::uint32_t steps = reader.ReadUInt32();
    if (NetworkManager::IsHost()) {
        throw MessageError("a level time that only a partner may hear");
    }
    // Exactly kMostSteps is still accepted. Both refusals come before the campaign takes the
    // count.
    if (steps > CampaignManager::kMostSteps) {
        throw MessageError("a level time beyond any level's length");
    }
    CampaignManager::TakeHostsSteps(steps);
}

void NetworkCoop::RecvClientReady() {
    clientReady = true;
    Log::Info("RecvReady");
    // Raised for each ready that arrives, even when the host has not chosen a level and
    // onBothReady has to wait.
    onRecvReady.Raise();
    if (hostReady) {
        OnBothReady();
    }
    if (!UIHome::isExists()) {
        SendLevel();  // the host is in a battle already, which the client joins at its running wave
    }
}

void NetworkCoop::OnBothReady() {
    // Returns with the flags still up, so a pair that nobody listens for is not lost: a later
    // ready or level message can complete it once something has subscribed.
    if (!onBothReady.hasSubscribers()) {
        return;
    }
    onBothReady.Raise();
    // Reset after the event, so subscribers still see the flags and the last decision. The next
    // level then needs a fresh ready from both sides.
    _continueState = ContinueState::None;
    ClearReady();
}

void NetworkCoop::OnAccepted(int client) {
    // A client that joins after the choice has missed the level message, so it is sent again.
    // Without a choice there is nothing to repeat yet.
    if (IsCoop() && hostReady) {
        StartRoutine(SendLevelTo(client));
    }
}

// What goes to everybody may overtake the joiner's own id, before which it is lost; the joiner's profile shows that
// the id has arrived.
Routine NetworkCoop::SendLevelTo(int client) {
    constexpr float kMostWait = 10;
    // Measured on the unscaled clock, so a slowed or paused game does not stretch the wait.
    const float until = Time::unscaledNow() + kMostWait;
    co_await Until([client, until] {
        return !NetworkManager::isExists() || NetworkManager::Instance()->GetProfile(client) ||
               Time::unscaledNow() >= until;
    });
    // The wait also ends when the manager has gone or the time is up, and the choice may have been
    // withdrawn meanwhile, so everything is tested again. IsCoop() comes first because the manager
    // is used after it. With no profile by the deadline, nothing is sent.
    if (IsCoop() && hostReady && NetworkManager::Instance()->GetProfile(client)) {
        SendLevel();
    }
}

void NetworkCoop::OnSceneChange() { SetTimeCountActive(false, true); }

void NetworkCoop::OnDisconnected(int /*client*/, eDisconnectReason /*reason*/) {
    ClearReady();
    _continueState = ContinueState::None;
    // The wave was the host's, and holds for no level played after it has gone, least of all one that this side hosts.
    levelSpawnIndex = 0;
    levelEnemiesDeadFlags = 0;
    _myUnit.isDirty = true;
    receivedUnit.reset();
    if (const Ref<UIHome> home = UIHome::InstanceIfExist()) {
        home->RefleshViewModel(1);
        home->SetClearCameraBg(false);
    }
}

void NetworkCoop::SetTimeCountActive(bool active, bool destination) {
    if (_timeCount) {
        _timeCount->object().SetActive(active);
    }
    // The destination is only hidden here; UpdateDestinationText shows it. With `active` true the
    // second argument has no effect.
    if (!active && destination && _destination) {
        _destination->object().SetActive(false);
    }
}

void NetworkCoop::SetTimeCount(float seconds) {
    if (_timeCount) {
        _timeCount->object().SetActive(true);
        // 2.1 seconds read as 3, so 0 does not appear while any time is left.
        _timeCount->SetText(std::to_string(static_cast<int>(std::ceil(seconds))));
    }
}

void NetworkCoop::UpdateDestinationText() {
    if (_destination) {
        _destination->object().SetActive(true);
        _destination->SetText(" to " + DestinationOf(CampaignManager::stageIndex(), CampaignManager::levelIndex()));
    }
}

std::string NetworkCoop::DestinationOf(eStages stage, int level) {
    // Looks at the campaign's current level and not at the arguments, so callers must pass the
    // current stage and level, as both callers here do.
    const LevelSpawnData* data = CampaignManager::GetLevelData();
    if (data && data->IsInfinit()) {
        return "X";
    }
    // Levels count from zero inside: stage 2 with level 0 reads "2-1".
    return Format("{0}-{1}", ToInt(stage), level + 1);
}

}  // namespace zentrox
