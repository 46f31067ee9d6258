// Reads any text as each of the stored JSON records. A save that is accepted must be playable, and load again.

#include <cstdlib>

#include "engine/core/log.h"
#include "framework/match/player_info.h"
#include "framework/save/savedata.h"
#include "framework/save/system_savedata.h"

namespace zentrox {
namespace {

// Only a DataError counts as a refusal and gives nullopt. Any other exception passes through and
// ends the run as a finding.
template <class Record>
std::optional<Record> TryRead(std::string_view text) {
    try {
        Record record;
        if constexpr (std::same_as<Record, Savedata>) {
            record = Savedata::FromJson(text);
        } else {
            FromJsonOverwrite(text, record);
        }
        return record;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

void Play(Savedata& save) {
    const std::string stored = ToJson(save);
    // Compares the save's own text with that text read and written again, not with the input,
    // whose spacing or order may differ.
    if (ToJson(Savedata::FromJson(stored)) != stored) {
        std::abort();
    }

    save.AfterLoad(false);
    save.CalcUnlockFlag();
    // This reference is used again after AddNewUnit, so it must stay valid across that call.
    GadgetParamForSave& knives = save.AddNewGadget(eGadgetType::Knife);
    save.AddNewUnit(eCreatureType::Zwi);
    for (const UnitParamForSave& unit : save._unitParams) {
        knives.AddEquipment(unit._id, 1);
        // The arguments are worked out even though the console shows errors only, so these
        // calculations run for each unit.
        Log::Info("{0} {1} {2} {3}", unit.calcAiLevel(), unit.calcAiFlags(), unit.GetAllSouls(), knives.leftCount());
    }
}

}  // namespace
}  // namespace zentrox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zentrox;
    Log::SetConsoleLevel(LogLevel::Error);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // These two results are dropped: reading them without a crash is the whole test.
    TryRead<SystemSavedata>(text);
    TryRead<PlayerInfoList>(text);
    if (std::optional<Savedata> save = TryRead<Savedata>(text)) {
        Play(*save);
    }
    return 0;
}
