/*
 * Keeps the account's unlocks and the values of its units on the service. LoadUnlockData has to
 * succeed before StoreUnlockData writes anything, with _systemDataGeted as the gate between them.
 * UploadParams logs in first if needed and sends a unit's values through a cloud script; the local
 * copy and the money change only once the script has succeeded.
 */
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "online/account/playfab_account.h"

namespace zentrox {
namespace {

constexpr std::string_view kNotLoggedIn = "!IsClientLoggedIn";
constexpr std::string_view kUploadScript = "UpdateCustomDataInventory";

}  // namespace

void PlayfabAccount::LoadUnlockData() {
    if (!_service->IsLoggedIn()) {
        return;
    }
    const int generation = _loginGeneration;
    _service->GetUserData(
        {.accountId = playfabId, .keys = {std::string(SystemSaveKey)}},
        [this, generation](const services::UserDataResult& result) {
            if (generation != _loginGeneration) {
                return;
            }
            for (const auto& [key, record] : result.data) {
                if (key != SystemSaveKey) {
                    continue;
                }
                try {
                    FromJsonOverwrite(record.value, _systemSave);
                } catch (const DataError& error) {
                    // Left unread, so that nothing is written over the stored record in this run.
                    Log::Warning("The account's unlocks cannot be read: {0}", error.what());
                    return;
                }
                _systemSave.Get(_unlocked);
            }
            // Also reached when the answer holds no such record, so an account without stored
            // unlocks can write its first one.
            _systemDataGeted = true;
        },
        [](const services::ServiceError&) {});
}

// Merges the unlocks read from the account with what the inventory shows. Creature flags are only
// added, so one unlocked earlier stays so even if the creature is no longer owned.
void PlayfabAccount::StoreUnlockData() {
    if (!_service->IsLoggedIn() || !_systemDataGeted) {
        return;
    }
    for (const auto& [type, item] : _gadgets) {
        if (_unlocked.UnlockGadget(type)) {
            Log::Info("Unlocked:{0}", type);
        }
    }
    _unlocked._creatureUnlocked |= _creatureFlags;
    // A false result from Set ends the call without a request.
    if (!_systemSave.Set(_unlocked)) {
        return;
    }
    _service->UpdateUserData(
        {.data = {{std::string(SystemSaveKey), ToJson(_systemSave)}}}, [](const services::Empty&) {},
        [](const services::ServiceError&) {});
}

void PlayfabAccount::UploadParams(const std::string& instanceId, const std::vector<int>& values, int version, int sp,
                                  ResultCallback callback) {
    if (_service->IsLoggedIn()) {
        UploadParamsInternal(instanceId, values, version, sp, std::move(callback));
        return;
    }
    TryLogin([this, instanceId, values, version, sp, callback] {
        UploadParamsInternal(instanceId, values, version, sp, callback);
    });
}

void PlayfabAccount::UploadParamsInternal(std::string instanceId, std::vector<int> values, int version, int sp,
                                          ResultCallback callback) {
    // Checked again because this may also run after a login attempt, which need not have left a
    // session. The callback then gets a failure and nothing is sent.
    if (!_service->IsLoggedIn()) {
        if (callback) {
            callback(false, std::string(kNotLoggedIn));
        }
        return;
    }
    // Kept aside until the service has taken it: an upgrade that was refused must not reach the save unpaid.
    UnitParam param;
    param.Set(values, version);
    Json parameter;
    parameter.Set("ItemInstanceId", instanceId);
    Json data;
    data.Set("status", ToJson(param));
    parameter.Set("Data", std::move(data));
    parameter.Set("Sp", sp);

    const int generation = _loginGeneration;
    _service->RunCloudScript(
        {.functionName = std::string(kUploadScript),
         .functionParameter = parameter.Dump(),
         .logAsPlayerEvent = true,
         .liveRevision = true},
        [this, generation, instanceId, param, sp, callback](const services::RunCloudScriptResult& result) {
            // The request can succeed while the script itself failed, so this is looked at before
            // anything is stored or paid.
            if (result.error) {
                Log::Error("{0}", result.error->stackTrace);
                if (callback) {
                    callback(false, result.error->error);
                }
                return;
            }
            // If another login has begun meanwhile, the cached values and the money belong to it
            // and stay untouched. The callback still reports success, since the script did run.
            if (generation == _loginGeneration) {
                StoreUnitParam(instanceId, param);
                // Takes the price off the local balance: an sp of 30 is added as -30.
                AddMoney(std::string(Currency), -sp);
            }
            if (callback) {
                callback(true, "");
            }
        },
        [callback](const services::ServiceError& error) {
            if (callback) {
                callback(false, error.report);
            }
        });
}

}  // namespace zentrox
