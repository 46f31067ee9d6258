/*
 * Keeps the versus selection alike on connected devices. SendSelector writes this device's number,
 * a reply flag, its stage and its local players; RecvSelector checks such a message and passes
 * each record to ShowRemotePlayer. RefleshElements applies the stored choices of remote slots
 * again and hides panels that none of them uses. SendVersusStart and RecvVersusStart hand over the
 * stage and the values that have to agree when the battle begins.
 */
#include "battle/stage/stage_dictionary.h"
#include "creatures/creature_dictionary.h"
#include "framework/match/match_infos.h"
#include "framework/match/player_infos.h"
#include "menus/versus/ui_selector.h"
#include "menus/versus/ui_selector_element.h"
#include "online/account/accounts.h"
#include "online/match_messages.h"
#include "online/network_manager_vosk.h"

namespace zentrox {

/// What a device tells the others of one of its players.
struct UISelector::PlayerRecord {
    // Writer and reader share this limit. After two records the reader stops by count, so no end
    // mark follows them.
    static constexpr int kMostPerDevice = 2;
    static constexpr uint8_t kEndOfList = 255;
    /// `BACK`, as it travels. It is kept so, since a remote player must not move this device's focus.
    static constexpr eSTATE kRemoteBack{255};

    void Write(MessageWriter& writer) const;
    /// Nothing at the end of the list.
    static std::optional<PlayerRecord> Read(MessageReader& reader);

    int localIndex = 0;
    int color = 0;
    eCreatureType creature{};
    std::array<eGadgetType, PlayerInfo::gadCount> gadgets{};
    eSTATE state{};
    int16_t networkId = 0;
    std::string userName;
};

void UISelector::PlayerRecord::Write(MessageWriter& writer) const {
    writer.WriteByte(localIndex);
    writer.WriteByte(color);
    writer.WriteEnum(creature);
    writer.WriteEnum(gadgets[0]);
    writer.WriteEnum(gadgets[1]);
    writer.WriteEnum(state);
    writer.WriteByte(networkId);
    writer.WriteString(userName);
}

std::optional<UISelector::PlayerRecord> UISelector::PlayerRecord::Read(MessageReader& reader) {
    const int localIndex = reader.ReadByte();
    if (localIndex == kEndOfList) {
        return std::nullopt;
    }
    // Braces evaluate from left to right, so these reads happen in the order in which Write put
    // the fields. Both have to change together.
    PlayerRecord record{.localIndex = localIndex,
                        .color = reader.ReadByte(),
                        .creature = reader.ReadEnum<eCreatureType>(),
                        .gadgets = {reader.ReadEnum<eGadgetType>(), reader.ReadEnum<eGadgetType>()},
                        .state = eSTATE{reader.ReadByte()},
                        .networkId = reader.ReadByte(),
                        .userName = reader.ReadString()};

    const auto isListed = [](eGadgetType type) { return GadgetDictionary::Instance()->GetGadgetTypeIndex(type) >= 0; };
    // The values come from another device and serve as keys into this game's dictionaries, so
    // unknown ones are refused before they are used. kRemoteBack lies above FINISHED and needs its
    // own exception.
    if (!CreatureDictionary::Instance()->GetCreatureInfo(record.creature) ||
        !std::ranges::all_of(record.gadgets, isListed) ||
        (record.state > eSTATE::FINISHED && record.state != kRemoteBack)) {
        throw MessageError("a player has chosen what this game lacks");
    }
    return record;
}

void UISelector::OnRecvProfile() {
    if (NetworkManager::IsHost()) {
        NetworkManagerVosk::InstanceVosk()->SendRoomInfo();
    }
    SendSelector(0);
}

void UISelector::SendSelector(uint8_t reply) {
    NetworkManagerVosk& session = *NetworkManagerVosk::InstanceVosk();
    if (!session.IsConnected() || session.IsWatching()) {
        return;
    }
    Log::Info("SendSelector:{0}", session.clientId());

    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::UpdateSelector);
    writer.WriteByte(session.clientId());
    writer.WriteByte(reply);
    writer.WriteByte(_stageIndex);
    // With one local player, slot 0 is written and the end mark takes the place of slot 1. With
    // two, the loop runs out without a mark. The slot number doubles as the local index in the
    // record.
    for (int slot = 0; slot < PlayerRecord::kMostPerDevice; ++slot) {
        if (slot >= session.LocalPlayerCount()) {
            writer.WriteByte(PlayerRecord::kEndOfList);
            break;
        }
        PlayerInfo& player = GetPlayerInfo(slot);
        // Id and name are renewed before the record copies them, because the receiver compares the
        // id with the one it expects for this device.
        player.SetNetworkId(static_cast<int16_t>(session.GetPlayerNetworkId(slot)));
        player.uniqueName = Accounts::GetUserName(slot);
        const PlayerRecord record{slot,
                                  player.color,
                                  player.creatureType,
                                  player.gadGet,
                                  playerStates[slot],
                                  player.networkId,
                                  player.uniqueName};
        record.Write(writer);
    }
    session.Send(writer, eNetworkChannels::Reliable);

    if (NetworkManagerVosk::IsVariable()) {
        session.SendVariable();
    }
}

void UISelector::RecvSelector(MessageReader& reader) {
    const NetworkManagerVosk& session = *NetworkManagerVosk::InstanceVosk();
    const int client = reader.ReadIndex(MAX_CLIENT);
    const bool isRequest = reader.ReadByte() == 0;
    const int stage = reader.ReadIndex(StageDictionary::Instance()->stageCount());
    Log::Info("RecvSelector:client={0},myNetworkTeamBase={1},ClientTeamBase={2}", client,
              NetworkManagerVosk::MyNetworkTeamBase(), NetworkManagerVosk::ClientIdToNetworkTeamBase(client).team);

    const int firstSlot = session.ClientIdToPlayerIndex(client);
    // Records are collected first and applied after the last check, so a bad second record throws
    // before the first has changed a slot.
    std::vector<PlayerRecord> records;
    while (records.size() < PlayerRecord::kMostPerDevice) {
        const std::optional<PlayerRecord> record = PlayerRecord::Read(reader);
        if (!record) {
            break;
        }
        // Refused are this device's own number, a local index not below this device's count of
        // local players, a slot past the list, and a network id that does not fit device and
        // index. For a first slot of 2, local index 1 means slot 3, which needs a playerCount() of
        // at least 4.
        if (client == session.clientId() || record->localIndex >= session.LocalPlayerCount() ||
            firstSlot + record->localIndex >= playerCount() ||
            record->networkId != NetworkManager::GetPlayerNetworkId(client, record->localIndex)) {
            throw MessageError("a device speaks for a slot that is not its own");
        }
        records.push_back(*record);
    }

    for (const PlayerRecord& record : records) {
        const int slot = firstSlot + record.localIndex;
        ShowRemotePlayer(slot, record);
        GetElement(slot)->clientId = client;
        if (!_done) {
            GetElement(slot)->LoadBg(stage);
            CheckBgSame();
            selectedStages[slot] = stage;
        }
    }
    // The answer carries 1 and so is not answered in turn; with 0, two devices would keep sending
    // to each other without end.
    if (isRequest && isActivated) {
        SendSelector(1);
    }
}

void UISelector::ShowRemotePlayer(int slot, const PlayerRecord& record) {
    // SetPlayerState below raises the flag when a player becomes finished or is reopened, so its
    // value is put aside first.
    const bool wasDirty = isNetworkDirty;
    PlayerInfo& player = GetPlayerInfo(slot);
    player.color = record.color;
    player.SetInputType(eInputType::Netw);
    player.SetNetworkId(record.networkId);
    Log::Info("target={0}({1})/{2},{3},{4}", slot, GetElement(slot)->instantiateIndex, record.creature,
              record.gadgets[0], record.gadgets[1]);

    GetElement(slot)->SetVisible(true);
    SetCreature(slot, record.creature, false);
    for (int hand = 0; hand < PlayerInfo::gadCount; ++hand) {
        SetGadget(slot, hand, record.gadgets[hand], false, false);
    }
    SetPlayerState(slot, record.state);
    if (NetworkManagerVosk::IsVariable()) {
        player.CalcFromNetwork();
    }
    // The masked name is the one stored, so RefleshElements shows it masked as well.
    player.uniqueName = NetworkManager::MaskProfanityWords(record.userName);
    SetOwnerName(slot, player.uniqueName);

    isNetworkDirty = wasDirty;  // what has been received is never sent back
    isReceived[slot] = true;
}

void UISelector::RefleshElements() {
    if (!isOnline()) {
        return;
    }
    std::array<bool, kMaxPlayers> isTaken{};
    for (int slot = 1; slot < playerCount(); ++slot) {
        PlayerInfo& player = GetPlayerInfo(slot);
        // A slot without a positive network id claims no panel, and the second loop hides the
        // panels from place 1 on that stay unclaimed.
        if (player.networkId <= 0) {
            continue;
        }
        player.CalcFromNetwork();
        UISelectorElement& panel = *GetElement(slot);
        panel.SetVisible(true);
        ApplyChoices(slot, false);
        panel.SetOwnerName(player.uniqueName);
        panel.LoadBg(selectedStages[slot]);
        panel.SetChecked(playerStates[slot] == eSTATE::FINISHED);
        panel.clientId = NetworkManager::NetworkIdToClientAndLocalId(player.networkId).client;
        // Both loops use instantiateIndex as the key, so the marks hold even where a slot number
        // differs from its panel's place in _elements.
        isTaken.at(panel.instantiateIndex) = true;
    }

    for (int place = 1; place < std::min(playerCount(), elementCount()); ++place) {
        if (!isTaken.at(_elements[place]->instantiateIndex)) {
            _elements[place]->SetVisible(false);
        }
    }
}

void UISelector::SendVersusStart() {
    Log::Info("SendVersusStart");
    RefleshStage(true);

    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::VersusStart);
    writer.WriteByte(_stageIndex);
    writer.WriteByte(StageDictionary::randomIndex);
    // Just the parity travels: a battleCount of 7 is sent as 1, and the receiver's count becomes
    // 1, which is odd too.
    writer.WriteByte(MatchInfos::battleCount % 2);
    NetworkManager::Instance()->Send(writer, eNetworkChannels::Reliable);
    NetworkManager::Instance()->SetMatchOpened(false);
}

void UISelector::RecvVersusStart(MessageReader& reader) {
    Log::Info("RecvVersusStart");
    const StageDictionary& stages = *StageDictionary::Instance();
    // The three values are read into locals and checked before shared state is set, so a refused
    // message leaves the selection as it was.
    const int stage = reader.ReadIndex(stages.stageCount());
    const int drawn = reader.ReadByte();
    const int parity = reader.ReadIndex(2);
    if (!stages.IsDrawable(drawn)) {
        throw MessageError("there is no such stage to draw");
    }

    StageCache();
    _stageIndex = stage;
    StageDictionary::randomIndex = drawn;
    MatchInfos::battleCount = parity;
    LoadBattleStage();
    RefleshStage(true);
}

}  // namespace zentrox
