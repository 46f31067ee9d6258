/*
 * Sets up the service client, turns service failures into log lines and player texts, and runs the
 * account's timers. `Update` takes the frame's real seconds off each wait and, when one runs out,
 * reads the rank score, writes the match records or asks for the advert placements again.
 */
#include "online/account/playfab_account.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "framework/localization/localization.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "online/account/accounts.h"

namespace zentrox {
namespace {

/// The global entry that names a server of the players' own; empty runs the service inside the game.
constexpr std::string_view kServerPrefs = "accountServer";

}  // namespace

PlayfabAccount::PlayfabAccount(Accounts& owner, std::unique_ptr<AccountService> service)
    : _owner(owner), _service(std::move(service)) {
    // Gives these four counters an entry at zero from the start.
    for (const eAccountValue counter :
         {eAccountValue::WinAll, eAccountValue::WinDuel, eAccountValue::WinTag, eAccountValue::VersusCount}) {
        incrementQueue[ToInt(counter)] = 0;
    }
}

PlayfabAccount::~PlayfabAccount() = default;

void PlayfabAccount::Connect() {
    _service->Connect(
        {.serverUrl = PlayerPrefsWrapper::GetString(kServerPrefs), .dataFolder = Application::dataFolder()});
}

void PlayfabAccount::PlayFabErrorHandler(const services::ServiceError& error) {
    _lastError = error.report;
    LogFailure(error, error.report);
}

void PlayfabAccount::LogFailure(const services::ServiceError& error, std::string_view text) {
    if (error.code == services::ErrorCode::Unavailable) {
        Log::Warning("{0}", text);
    } else {
        Log::Error("{0}", text);
    }
}

// Appends each detail on its own line and drops the field names: a message with two details
// becomes three lines.
std::string PlayfabAccount::GetErrorMassage(const services::ServiceError& error) {
    std::string text = error.message;
    for (const auto& [field, lines] : error.details) {
        for (const std::string& line : lines) {
            text += "\n" + line;
        }
    }
    return text;
}

std::string PlayfabAccount::LinkFailure(const services::ServiceError& error, bool withDetails) {
    // A service that was never reached sent no message: the game says so in the player's language.
    if (error.code == services::ErrorCode::Unavailable) {
        return Localization::Get("UI_SPMONEY_ERROR");
    }
    return withDetails ? GetErrorMassage(error) : error.message;
}

void PlayfabAccount::Update(float unscaledDelta) {
    // The subtraction sits behind the flag, so the wait runs down only while a read has failed.
    if (_rankMatchScoreFailed && (_rankReadRetryIn -= unscaledDelta) <= 0) {
        RefleshRankMatchScore();
    }
    if (_matchUnsent && _service->IsLoggedIn() && (_matchRetryIn -= unscaledDelta) <= 0) {
        // Restarted before the write, so that another miss waits its full time instead of writing
        // again next frame. The wait stands still while logged out.
        _matchRetryIn = kMatchWriteRetrySeconds;
        WriteMatchRecords(true);
    }
    for (auto& [name, info] : _adInfos) {
        std::optional<double>& left = info.PlacementViewsResetMinutesSec;
        if (!left || *left <= 0) {
            continue;
        }
        if (*left < unscaledDelta) {
            // Being below zero, -1 makes the check above pass over this placement until an answer
            // brings a new time; otherwise the request would go out every frame.
            left = -1;
            GetAdPlacements();
            return;
        }
        *left -= unscaledDelta;
    }
}

}  // namespace zentrox
