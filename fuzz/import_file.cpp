// Offers any text as an export file, and again encrypted, since chance would never get past the cipher.

#include <cstdlib>

#include "engine/core/log.h"
#include "framework/prefs/encryption.h"
#include "framework/save/savedata_transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zentrox;
    Log::SetConsoleLevel(LogLevel::Error);

    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& file : {text, Encryption::EncryptString(text)}) {
        const std::optional<PrefsEntries> entries = SavedataTransfer::Decode(file);
        if (entries && entries->empty()) {
            std::abort();
        }
    }
    return 0;
}
