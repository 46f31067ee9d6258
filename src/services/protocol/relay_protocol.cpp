/*
 * Turns the fields of relay messages into bytes and back. Each writer method appends to one buffer
 * and returns the writer, so calls chain in wire order, and the larger shapes are built from `U8`,
 * `I32` and `Text`. The reader walks a view of the message from front to back, each read taking
 * its bytes through `Take`. Nothing on the wire names a field, so the reads must follow the order
 * of the writes exactly, and a change to one side needs the same change to the other. The `kMax`
 * caps are enforced on reading, where a break throws `ProtocolError`.
 */
#include "services/protocol/relay_protocol.h"

#include <algorithm>

namespace zentrox::services::relay {

// The switch has no default, so a compiler that checks enum switches can point out a failure added
// without a name. A value outside the enum leaves the switch and gets "Unknown". The views point
// at literals and stay valid for the whole run.
std::string_view FailureName(Failure failure) {
    switch (failure) {
        case Failure::None:
            return "None";
        case Failure::BadMessage:
            return "BadMessage";
        case Failure::NotAuthorized:
            return "NotAuthorized";
        case Failure::WrongVersion:
            return "WrongVersion";
        case Failure::NameTaken:
            return "NameTaken";
        case Failure::NotFound:
            return "NotFound";
        case Failure::Full:
            return "Full";
        case Failure::Closed:
            return "Closed";
        case Failure::WrongPassword:
            return "WrongPassword";
        case Failure::NotMaster:
            return "NotMaster";
        case Failure::NotInRoom:
            return "NotInRoom";
        case Failure::TooMany:
            return "TooMany";
        case Failure::BadFilter:
            return "BadFilter";
        case Failure::Unavailable:
            return "Unavailable";
    }
    return "Unknown";
}

// A known key is overwritten where it stands and a new one goes to the end: {a:1, b:2} merged with
// {b:5, c:3} gives {a:1, b:5, c:3}. Nothing is ever removed, and when `changes` repeats a key, its
// last value stays.
void MergeProperties(Properties& properties, const Properties& changes) {
    for (const auto& [key, value] : changes) {
        const auto found = std::ranges::find(properties, key, &Properties::value_type::first);
        if (found == properties.end()) {
            properties.emplace_back(key, value);
        } else {
            found->second = value;
        }
    }
}

// Compares keys exactly, case included. The pointer leads into `properties`, so it holds only
// until that vector is changed.
const PropertyValue* FindProperty(const Properties& properties, std::string_view key) {
    const auto found = std::ranges::find(properties, key, &Properties::value_type::first);
    return found == properties.end() ? nullptr : &found->second;
}

// --- Writing ---------------------------------------------------------------------------------------------------------

MessageWriter& MessageWriter::U8(uint8_t value) {
    _bytes.push_back(value);
    return *this;
}

// Goes through unsigned bits and shifts, so the lowest byte comes first on any host: 258 becomes
// 02 01 00 00, and -2 becomes FE FF FF FF.
MessageWriter& MessageWriter::I32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        _bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return *this;
}

// The length is cut to 65535 before anything is written, so the prefix always agrees with the
// bytes behind it; a longer text loses its end.
MessageWriter& MessageWriter::Text(std::string_view text) {
    const auto size = static_cast<uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
    _bytes.push_back(static_cast<uint8_t>(size));
    _bytes.push_back(static_cast<uint8_t>(size >> 8));
    _bytes.insert(_bytes.end(), text.begin(), text.begin() + size);
    return *this;
}

MessageWriter& MessageWriter::Block(std::span<const uint8_t> bytes) {
    I32(static_cast<int32_t>(bytes.size()));
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// Unlike `Block`, writes no length, so the bytes must already be complete fields in the order the
// reader expects.
MessageWriter& MessageWriter::Raw(std::span<const uint8_t> bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// The count byte and the loop stop at the same 255; were they to differ, the reader would take
// leftover texts for the next field.
MessageWriter& MessageWriter::Texts(const std::vector<std::string>& texts) {
    U8(static_cast<uint8_t>(std::min<std::size_t>(texts.size(), 0xFF)));
    for (std::size_t i = 0; i < texts.size() && i < 0xFF; ++i) {
        Text(texts[i]);
    }
    return *this;
}

MessageWriter& MessageWriter::Props(const Properties& properties) {
    U8(static_cast<uint8_t>(std::min<std::size_t>(properties.size(), 0xFF)));
    for (std::size_t i = 0; i < properties.size() && i < 0xFF; ++i) {
        const auto& [key, value] = properties[i];
        Text(key);
        // The byte before each value tells its type, 0 for an integer and 1 for text, and must
        // match the cases in `MessageReader::Props`.
        if (const auto* number = std::get_if<int32_t>(&value)) {
            U8(0).I32(*number);
        } else {
            U8(1).Text(std::get<std::string>(value));
        }
    }
    return *this;
}

// The order of this chain is the wire format: `MessageReader::Options` reads the same six fields
// in turn.
MessageWriter& MessageWriter::Options(const RoomOptions& options) {
    return I32(options.maxPlayers)
        .Bool(options.visible)
        .Bool(options.open)
        .Props(options.properties)
        .Texts(options.lobbyProperties)
        .Text(options.password);
}

MessageWriter& MessageWriter::Listing(const RoomListing& room) {
    return Text(room.name)
        .I32(room.playerCount)
        .I32(room.maxPlayers)
        .Bool(room.open)
        .Bool(room.hasPassword)
        .Props(room.properties);
}

MessageWriter& MessageWriter::ActorOf(const Actor& actor) {
    return I32(actor.number).Text(actor.userId).Text(actor.nickname);
}

MessageWriter& MessageWriter::Room(const RoomState& room) {
    Text(room.name).I32(room.maxPlayers).Bool(room.open).Props(room.properties);
    // The count travels in one byte, and `MessageReader::Room` refuses more than
    // `kMaxPlayersPerRoom` actors.
    U8(static_cast<uint8_t>(room.actors.size()));
    for (const Actor& actor : room.actors) {
        ActorOf(actor);
    }
    return I32(room.localActor).I32(room.masterActor);
}

MessageWriter& MessageWriter::LobbyOf(const Lobby& lobby) {
    return Text(lobby.name).U8(static_cast<uint8_t>(lobby.type));
}

// --- Reading ---------------------------------------------------------------------------------------------------------

MessageReader::MessageReader(std::span<const uint8_t> message) : _rest(message) {
    if (message.size() > kMaxPacketBytes) {
        throw ProtocolError("message too long");
    }
    // Relies on `_rest` being set by the initializer above; an empty message throws here, inside
    // `Take`.
    _operation = U8();
}

// Every read ends up here, so this one check keeps all of them within the message. The result is a
// view of the caller's buffer, not a copy, so that buffer must outlive the reader and any span
// from `Block`.
std::span<const uint8_t> MessageReader::Take(std::size_t count) {
    if (count > _rest.size()) {
        throw ProtocolError("message cut short");
    }
    const auto taken = _rest.first(count);
    _rest = _rest.subspan(count);
    return taken;
}

uint8_t MessageReader::U8() { return Take(1)[0]; }

// Accepts just the two bytes that the writer produces; a 2 is refused, not taken as true.
bool MessageReader::Bool() {
    const uint8_t value = U8();
    if (value > 1) {
        throw ProtocolError("flag neither 0 nor 1");
    }
    return value == 1;
}

int32_t MessageReader::I32() {
    const auto bytes = Take(4);
    uint32_t bits = 0;
    // Starts at the highest byte, the last on the wire: 02 01 00 00 builds up 0, 0, 1 and then
    // 0x0102, which is 258.
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | bytes[static_cast<std::size_t>(i)];
    }
    return static_cast<int32_t>(bits);
}

std::string MessageReader::Text(std::size_t cap) {
    const auto size_bytes = Take(2);
    // The low byte comes first: 2C 01 gives 0x2C + 0x100 = 300.
    const std::size_t size = size_bytes[0] | (std::size_t{size_bytes[1]} << 8);
    if (size > cap) {
        throw ProtocolError("text too long");
    }
    const auto bytes = Take(size);
    // Bytes from 0x80 up pass, so multi-byte UTF-8 goes through, while tabs and line breaks are
    // refused.
    if (std::ranges::any_of(bytes, [](uint8_t c) { return c < 0x20 || c == 0x7F; })) {
        throw ProtocolError("control character in text");
    }
    return {bytes.begin(), bytes.end()};
}

std::span<const uint8_t> MessageReader::Block(std::size_t cap) {
    const int32_t size = I32();
    // The sign is tested before the cast, since -1 as a `size_t` would be a huge number.
    if (size < 0 || static_cast<std::size_t>(size) > cap) {
        throw ProtocolError("block too long");
    }
    return Take(static_cast<std::size_t>(size));
}

std::vector<std::string> MessageReader::Texts(std::size_t count, std::size_t cap) {
    const std::size_t size = U8();
    // Checked before `reserve`, so the sender's count cannot ask for more room than the caller
    // allows.
    if (size > count) {
        throw ProtocolError("too many texts");
    }
    std::vector<std::string> texts;
    texts.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        texts.push_back(Text(cap));
    }
    return texts;
}

Properties MessageReader::Props() {
    const std::size_t size = U8();
    if (size > kMaxProperties) {
        throw ProtocolError("too many properties");
    }
    Properties properties;
    properties.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        std::string key = Text(kMaxPropertyKeyBytes);
        // Refusing repeats keeps one value for each key, which `FindProperty` counts on as it
        // stops at the first match. The scan over earlier keys stays short, with at most
        // `kMaxProperties` of them.
        if (key.empty() || FindProperty(properties, key)) {
            throw ProtocolError("empty or repeated property");
        }
        switch (U8()) {
            case 0:
                properties.emplace_back(std::move(key), I32());
                break;
            case 1:
                properties.emplace_back(std::move(key), Text(kMaxPropertyTextBytes));
                break;
            default:
                throw ProtocolError("unknown property type");
        }
    }
    return properties;
}

RoomOptions MessageReader::Options() {
    // Each field is read in a statement of its own, because the order of the reads is the order on
    // the wire; as arguments of one function call they could run in any order.
    RoomOptions options;
    options.maxPlayers = I32();
    if (options.maxPlayers < 0 || options.maxPlayers > kMaxPlayersPerRoom) {
        throw ProtocolError("room size out of range");
    }
    options.visible = Bool();
    options.open = Bool();
    options.properties = Props();
    options.lobbyProperties = Texts(kMaxProperties, kMaxPropertyKeyBytes);
    options.password = Text(kMaxPasswordBytes);
    return options;
}

RoomListing MessageReader::Listing() {
    RoomListing room;
    room.name = Text(kMaxRoomNameBytes);
    room.playerCount = I32();
    room.maxPlayers = I32();
    room.open = Bool();
    room.hasPassword = Bool();
    room.properties = Props();
    return room;
}

Actor MessageReader::ActorOf() {
    Actor actor;
    actor.number = I32();
    actor.userId = Text(kMaxNameBytes);
    actor.nickname = Text(kMaxNameBytes);
    return actor;
}

RoomState MessageReader::Room() {
    RoomState room;
    room.name = Text(kMaxRoomNameBytes);
    room.maxPlayers = I32();
    room.open = Bool();
    room.properties = Props();
    const std::size_t actors = U8();
    if (actors > static_cast<std::size_t>(kMaxPlayersPerRoom)) {
        throw ProtocolError("too many actors");
    }
    for (std::size_t i = 0; i < actors; ++i) {
        room.actors.push_back(ActorOf());
    }
    room.localActor = I32();
    room.masterActor = I32();
    return room;
}

Lobby MessageReader::LobbyOf() {
    Lobby lobby;
    lobby.name = Text(kMaxNameBytes);
    const uint8_t type = U8();
    // Must come before the cast. The lobby types run from 0 without gaps, so one comparison covers
    // them; a type added after `SqlFilter` has to become the new bound.
    if (type > static_cast<uint8_t>(LobbyType::SqlFilter)) {
        throw ProtocolError("unknown lobby type");
    }
    lobby.type = static_cast<LobbyType>(type);
    return lobby;
}

// To be called after the last field: no read checks for leftovers by itself, so without this call
// a message with extra bytes would pass.
void MessageReader::Finish() const {
    if (!_rest.empty()) {
        throw ProtocolError("bytes after the message");
    }
}

}  // namespace zentrox::services::relay
