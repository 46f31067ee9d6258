/*
 * Moves the local save slots and the shared preference table to and from the account's cloud user
 * data, and fits a loaded save to the online inventory. An upload first registers the account or
 * logs in, then UpdateUserData sends the slots and the table in one request. A download logs in,
 * asks for the same keys, checks the whole answer, writes it and reloads what is in memory. Both
 * paths hand their password login to AdoptLogin, which changes the cached account state.
 * SavedataAfterLoad works apart from these transfers, comparing a save with _creatures, unitParams
 * and _gadgets.
 */
#include "creatures/creature_dictionary.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/match/player_infos.h"
#include "framework/prefs/player_prefs.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "framework/prefs/prefs_line.h"
#include "framework/save/save_data_manager.h"
#include "framework/save/savedata.h"
#include "online/account/playfab_account.h"

namespace zentrox {
namespace {

/// Why a downloaded slot or table cannot replace the one here; empty when it can.
std::string CheckPrefsLine(const std::string& key, const std::string& line, bool slot) {
    const ParsedPrefsLine parsed = ParsePrefsLine(line);
    // Text that the parser skipped refuses the line just as an error does. When there is no error
    // text to show, the message reads "not a table" after the key.
    if (!parsed.error.empty() || parsed.skippedText) {
        return Format("{0}: {1}", key, parsed.error.empty() ? "not a table" : parsed.error);
    }
    if (!slot) {
        return {};
    }
    // A slot table without a save entry passes. Only an entry that is present has to be text and
    // has to parse as a Savedata.
    const auto savedata = parsed.entries.find(SaveDataManager::savedataName);
    if (savedata == parsed.entries.end()) {
        return {};
    }
    const std::string* text = std::get_if<std::string>(&savedata->second);
    if (!text) {
        return Format("{0}: the save is no text", key);
    }
    // The parsed save is thrown away: the call is made only to see whether it throws. A DataError
    // becomes the returned message, while any other exception passes through to the caller.
    try {
        Savedata::FromJson(*text);
        return {};
    } catch (const DataError& error) {
        return Format("{0}: {1}", key, error.what());
    }
}

/// Reads the files and the table anew, so that nothing of the old save in memory is saved over them.
void ReloadSaves() {
    // Stands before the loads, since they have to see the lines that the download has just handed
    // over for writing.
    PlayerPrefs::FinishWrites();
    PlayerInfos::Load();
    // Without a manager no save is held in memory, so only the player infos need reading anew.
    if (!SaveDataManager::isExists()) {
        return;
    }
    SaveDataManager& manager = *SaveDataManager::Instance();
    // When no system save can be loaded, a default one takes its place, so the values of the
    // former save do not live on.
    manager.systemData() = SystemSavedata::Load().value_or(SystemSavedata{});
    // The slot that the downloaded table names, as a new start of the game would choose.
    PlayerPrefs::ReloadForce();
    manager.Load();
}

}  // namespace

// The result is true whatever the prefs hold, so a caller learns from the strings, not from the
// result, whether an account is known here.
bool PlayfabAccount::GetIdAndPass(std::string& id, std::string& email, std::string& password) const {
    id = PlayerPrefsWrapper::GetString(usrnamePrefs);
    email = PlayerPrefsWrapper::GetString(emailPrefs);
    // No password is kept on the device.
    password.clear();
    return true;
}

// Takes over a login made with a password: first its remember token, then, if the account differs,
// the state tied to the account. playfabId must still hold the former account's id on entry,
// because the comparison with it decides whether that state is replaced.
void PlayfabAccount::AdoptLogin(const services::LoginResult& result) {
    if (!result.rememberToken.empty()) {
        // Read before SaveRememberToken overwrites it, or the former token could no longer be
        // revoked. The revocation is not waited for: if it fails, that is only logged and the new
        // token is kept all the same.
        const std::string previous = savedRememberToken();
        if (!previous.empty() && previous != result.rememberToken) {
            _service->RevokeRememberToken(
                {.rememberToken = previous}, [](const services::Empty&) {},
                [](const services::ServiceError& error) { Log::Warning("{0}", error.message); });
        }
        SaveRememberToken(result.rememberToken);
    }
    if (result.accountId != playfabId) {
        // Another account: what is known of the first one must not stay, nor be written into the second.
        OnLoginSuccess(result);
        RefleshOnlineValues();
    }
}

// The stored e-mail decides the path: if it is empty, the name and password are added to the
// current account, otherwise they are used to log in. The e-mail is stored only after the service
// has answered with success, so a failed registration is tried as a registration again next time.
void PlayfabAccount::UploadSavedata(const std::string& id, const std::string& email, const std::string& password,
                                    ResultCallback callback) {
    // Shared by the steps before the upload itself. The caller gets the text from LinkFailure,
    // while the log gets the step and the service's report, as in "Login: ...".
    const auto fail = [callback](std::string_view step, const services::ServiceError& error) {
        const std::string message = LinkFailure(error, true);
        LogFailure(error, Format("{0}: {1}", step, error.report));
        if (callback) {
            callback(false, message);
        }
    };
    if (PlayerPrefsWrapper::GetString(emailPrefs).empty()) {
        _service->AddUserNamePassword(
            {.userName = id, .email = email, .password = password},
            [this, id, email, callback](const services::AddUserNamePasswordResult&) {
                // Set before UpdateUserData, which serializes this same prefs table into the
                // upload, so that the cloud record carries the name and e-mail too.
                PlayerPrefsWrapper::SetString(emailPrefs, email);
                PlayerPrefsWrapper::SetString(usrnamePrefs, id);
                PlayerPrefsWrapper::Save();
                UpdateUserData(callback);
            },
            [fail](const services::ServiceError& error) { fail("Registration", error); });
        return;
    }
    LoginWithPassword(
        id, password,
        [this, id, callback, fail](const services::LoginResult& result) {
            AdoptLogin(result);
            _service->GetAccountInfo(
                {},
                [this, id, callback](const services::AccountInfo& info) {
                    // The e-mail kept here is the one the service knows, not the argument, which
                    // this path does not use. An account without one leaves the prefs as they are,
                    // and the upload goes on.
                    if (!info.email.empty()) {
                        PlayerPrefsWrapper::SetString(emailPrefs, info.email);
                        PlayerPrefsWrapper::SetString(usrnamePrefs, id);
                        PlayerPrefsWrapper::Save();
                    }
                    UpdateUserData(callback);
                },
                [fail](const services::ServiceError& error) { fail("Account info", error); });
        },
        [fail](const services::ServiceError& error) { fail("Login", error); });
}

// Builds one request from the slots that exist and the prefs table, which is included even when
// there is no slot. If only slot 0 exists, the request holds two records. A slot that is missing
// or gives no serialized line is left out rather than sent empty.
void PlayfabAccount::UpdateUserData(ResultCallback callback) {
    services::UpdateUserDataRequest request;
    for (int index = 0; index < SAVEDATA_COUNT; ++index) {
        if (!PlayerPrefs::IsExist(index)) {
            continue;
        }
        if (std::optional<std::string> line = PlayerPrefs::GetSerialized(index)) {
            request.data[GetSavKeyName(index)] = std::move(*line);
        }
    }
    request.data[GetSystemSaveName()] = PlayerPrefsWrapper::GetSerialized();
    _service->UpdateUserData(
        request,
        [callback](const services::Empty&) {
            if (callback) {
                callback(true, "");
            }
        },
        [callback](const services::ServiceError& error) {
            LogFailure(error, error.message);
            if (callback) {
                callback(false, LinkFailure(error, false));
            }
        });
}

// Replaces local saves with those of the account that the name and password open. The callback
// hears of success only after the files are written and the saves reloaded; a failed login, a
// failed read or a damaged record reports false.
void PlayfabAccount::DownloadSavedata(const std::string& id, const std::string& password, ResultCallback callback) {
    LoginWithPassword(
        id, password,
        [this, id, callback](const services::LoginResult& result) {
            PlayerPrefsWrapper::SetString(usrnamePrefs, id);
            AdoptLogin(result);
            // Must follow AdoptLogin, which compares the new id with playfabId. Set earlier, the
            // two would be equal and the state of the former account would stay.
            playfabId = result.accountId;
            services::GetUserDataRequest request{.accountId = playfabId};
            for (int index = 0; index < SAVEDATA_COUNT; ++index) {
                request.keys.push_back(GetSavKeyName(index));
            }
            request.keys.push_back(GetSystemSaveName());
            _service->GetUserData(
                request,
                [id, callback](const services::UserDataResult& answer) {
                    // Every record is read before any file changes, so that a damaged one replaces nothing.
                    std::vector<std::pair<int, std::string>> slots;
                    // Stays empty when the answer has no such record, and the local prefs table is
                    // then not replaced.
                    std::optional<std::string> system;
                    for (const auto& [key, record] : answer.data) {
                        std::string problem;
                        if (key == GetSystemSaveName()) {
                            problem = CheckPrefsLine(key, record.value, false);
                            system = record.value;
                        } else {
                            // Finds the slot number by comparing the key with each slot's name. A
                            // key that fits none is passed over without an error.
                            for (int index = 0; index < SAVEDATA_COUNT; ++index) {
                                if (key == GetSavKeyName(index)) {
                                    problem = CheckPrefsLine(key, record.value, true);
                                    slots.emplace_back(index, record.value);
                                }
                            }
                        }
                        // The first damaged record ends the whole download. The records gathered
                        // so far exist only in the local variables and vanish with them.
                        if (!problem.empty()) {
                            Log::Warning("The cloud save is damaged: {0}", problem);
                            if (callback) {
                                callback(false, problem);
                            }
                            return;
                        }
                    }
                    // Only slots found in the answer are written, so a local slot without a cloud
                    // record keeps its contents.
                    for (auto& [index, line] : slots) {
                        PlayerPrefs::SaveSerialized(index, std::move(line));
                    }
                    if (system) {
                        PlayerPrefsWrapper::SetSerialized(*system);
                    }
                    // The table just taken from the cloud may carry another name, so the one used
                    // for this login is set again before saving.
                    PlayerPrefsWrapper::SetString(usrnamePrefs, id);
                    PlayerPrefsWrapper::Save();
                    ReloadSaves();
                    if (callback) {
                        callback(true, "");
                    }
                },
                [callback](const services::ServiceError& error) {
                    if (callback) {
                        callback(false, LinkFailure(error, false));
                    }
                });
            // Asked for without waiting for the user data, so neither answer may count on the
            // other having come first.
            GetUserInventory();
        },
        [callback](const services::ServiceError& error) {
            if (callback) {
                callback(false, LinkFailure(error, false));
            }
        });
}

// Fits a save to what the account owns, in passes whose order matters: missing units are added
// before unit values are matched, and gadget ids are filled up before surplus ones are removed.
// Without a loaded inventory it must not run, since empty lists would look like an account that
// owns nothing and the ids in the save would be cleared.
void PlayfabAccount::SavedataAfterLoad(Savedata& data) {
    if (!_inventoryLoaded) {
        return;
    }
    for (const auto& [instanceId, item] : _creatures) {
        // The instance id ties a unit to its online item. A unit added here carries that id, so
        // running again over the same save adds no second one.
        if (std::ranges::find(data._unitParams, instanceId, &UnitParamForSave::_inst) != data._unitParams.end()) {
            continue;
        }
        const eCreatureType type = CreatureDictionary::ItemIdToType(item.itemId);
        UnitParamForSave& unit = data.AddNewUnit(type);
        unit._flags = eUnitFlags::None;
        unit._inst = instanceId;
        data._unlockInfo._creatureUnlocked |= FlagOf(type);
    }

    for (UnitParamForSave& unit : data._unitParams) {
        if (!unit.isSp()) {
            continue;
        }
        if (const auto uploaded = unitParams.find(unit._inst); uploaded != unitParams.end()) {
            // On equal versions the uploaded values win. With version 3 uploaded, a unit at 2 or 3
            // takes the uploaded values and version, while a unit at 4 keeps its own.
            if (uploaded->second._ver >= unit._ver) {
                uploaded->second.Get(unit._value);
                unit._ver = uploaded->second._ver;
            }
        } else if (!_creatures.contains(unit._inst)) {
            unit._inst.clear();
        }
    }

    for (const auto& [type, item] : _gadgets) {
        const auto entry = std::ranges::find(data._gadgetParamForSave, type, &GadgetParamForSave::_gadget);
        if (entry != data._gadgetParamForSave.end()) {
            if (item.remainingUses) {
                // Adds the item's id once per missing use: one id with three remaining uses gets
                // two more. The signed size also makes a negative number of uses end the loop at
                // once.
                while (std::ssize(entry->_inst) < *item.remainingUses) {
                    entry->_inst.push_back(item.itemInstanceId);
                }
            }
            continue;
        }
        GadgetParamForSave& added = data.AddNewGadget(type);
        if (item.remainingUses) {
            added._count = *item.remainingUses;
            added._flags = GadgetParamForSave::eGadgetFlags::None;
            // The clamp matters because a negative number would turn into a huge element count.
            added._inst.assign(std::max(0, *item.remainingUses), item.itemInstanceId);
            data._unlockInfo.UnlockGadgetFlagOnly(type);
        }
    }

    // Removes ids that the inventory does not back. The entry itself stays, even if the gadget is
    // no longer owned and its list becomes empty.
    for (GadgetParamForSave& entry : data._gadgetParamForSave) {
        if (entry._inst.empty()) {
            continue;
        }
        const auto owned = _gadgets.find(entry._gadget);
        if (owned == _gadgets.end()) {
            entry._inst.clear();
            continue;
        }
        if (!owned->second.remainingUses) {
            continue;
        }
        const int uses = *owned->second.remainingUses;
        std::vector<std::string> kept;
        // Keeps ids of the owned instance up to its remaining uses: from A, B, A, A with A owned
        // and two uses left, A, A remains.
        for (const std::string& id : entry._inst) {
            if (id == owned->second.itemInstanceId && std::ssize(kept) < uses) {
                kept.push_back(id);
            }
        }
        entry._inst = std::move(kept);
    }
}

}  // namespace zentrox
