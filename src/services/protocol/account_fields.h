/*
 * One overload per record ties its members to their names in JSON, and the same list drives both
 * directions in account_json.cpp. The overload is chosen by the record's type, and a visitor that
 * meets a record inside another calls `Fields` again for it. Fields are written in the order
 * listed but looked up by name when read, so a request may give them in any order. The caps count
 * only for reading; the writers ignore them. Records are taken by plain reference because the
 * reader fills them.
 */
#pragma once

// Each record of the account service lists its fields once, for writing and for reading: a visitor is called with
// each field's name, the field, and for texts their cap in bytes where it is not the default.

#include "services/protocol/account_json.h"

namespace zentrox::services::fields {

// Has no `Encode` or `Decode` instantiated for itself, so it travels only inside other records.
template <class V>
void Fields(V& v, EntityKey& r) {
    v("id", r.id);
    v("type", r.type);
}
// Written as "{}". When read, it still has to be an object, but whatever fields the object holds
// are ignored.
template <class V>
void Fields(V&, Empty&) {}
// A field that is absent or null in a request raises no error: it keeps the default its record
// gives it, or stays unset if it is optional. Whether a value is required is thus not decided
// here.
template <class V>
void Fields(V& v, LoginWithDeviceRequest& r) {
    v("titleId", r.titleId);
    v("deviceId", r.deviceId);
    v("createAccount", r.createAccount);
}
// With no cap named, each text here is held to `kMaxTextLength`, counted in bytes: a password of
// ten two-byte characters counts as 20.
template <class V>
void Fields(V& v, LoginWithPasswordRequest& r) {
    v("titleId", r.titleId);
    v("userName", r.userName);
    v("password", r.password);
    v("issueRememberToken", r.issueRememberToken);
}
template <class V>
void Fields(V& v, LoginWithEmailRequest& r) {
    v("titleId", r.titleId);
    v("email", r.email);
    v("password", r.password);
    v("issueRememberToken", r.issueRememberToken);
}
template <class V>
void Fields(V& v, LoginWithRememberTokenRequest& r) {
    v("titleId", r.titleId);
    v("rememberToken", r.rememberToken);
}
template <class V>
void Fields(V& v, RevokeRememberTokenRequest& r) {
    v("rememberToken", r.rememberToken);
}
// The names in quotes are what goes over the wire. Renaming a member is free, but changing its
// quoted name breaks every client that reads it.
template <class V>
void Fields(V& v, LoginResult& r) {
    v("accountId", r.accountId);
    v("sessionToken", r.sessionToken);
    v("sessionExpiresAt", r.sessionExpiresAt);
    v("entity", r.entity);
    v("newlyCreated", r.newlyCreated);
    v("rememberToken", r.rememberToken);
    v("relayAddress", r.relayAddress);
}
template <class V>
void Fields(V& v, GetAccountInfoRequest& r) {
    v("accountId", r.accountId);
    v("userName", r.userName);
}
// An optional field that holds nothing is left out of the text altogether, not written as null.
template <class V>
void Fields(V& v, AccountInfo& r) {
    v("accountId", r.accountId);
    v("userName", r.userName);
    v("email", r.email);
    v("titleDisplayName", r.titleDisplayName);
    v("created", r.created);
}
template <class V>
void Fields(V& v, UpdateDisplayNameRequest& r) {
    v("displayName", r.displayName);
}
template <class V>
void Fields(V& v, UpdateDisplayNameResult& r) {
    v("displayName", r.displayName);
}
template <class V>
void Fields(V& v, AddUserNamePasswordRequest& r) {
    v("userName", r.userName);
    v("email", r.email);
    v("password", r.password);
}
template <class V>
void Fields(V& v, AddUserNamePasswordResult& r) {
    v("userName", r.userName);
}
template <class V>
void Fields(V& v, SendRecoveryMailRequest& r) {
    v("titleId", r.titleId);
    v("email", r.email);
}
template <class V>
void Fields(V& v, GetPlayerProfileRequest& r) {
    v("accountId", r.accountId);
}
template <class V>
void Fields(V& v, PlayerProfile& r) {
    v("accountId", r.accountId);
    v("displayName", r.displayName);
}
// A fault inside a nested record is reported by its full path, such as "entity.id".
template <class V>
void Fields(V& v, SetProfileLanguageRequest& r) {
    v("entity", r.entity);
    v("language", r.language);
    v("expectedVersion", r.expectedVersion);
}
template <class V>
void Fields(V& v, GetTitleDataRequest& r) {
    v("keys", r.keys);
}
template <class V>
void Fields(V& v, TitleDataResult& r) {
    // The reader passes a cap given for a list or map on to each text in it, so such a cap bounds
    // one value and not their sum.
    v("data", r.data, kMaxRecordLength);
}
template <class V>
void Fields(V& v, GetTitleNewsRequest& r) {
    v("count", r.count);
}
template <class V>
void Fields(V& v, NewsItem& r) {
    v("newsId", r.newsId);
    v("title", r.title);
    // A body may be as long as a record, while the title above keeps the shorter default.
    v("body", r.body, kMaxRecordLength);
    v("timestamp", r.timestamp);
}
template <class V>
void Fields(V& v, TitleNewsResult& r) {
    v("news", r.news);
}
template <class V>
void Fields(V& v, GetUserDataRequest& r) {
    v("accountId", r.accountId);
    v("keys", r.keys);
}
template <class V>
void Fields(V& v, UserDataRecord& r) {
    // The cap must stand here: a cap that an outer record names is not passed on into the records
    // it holds.
    v("value", r.value, kMaxRecordLength);
    v("lastUpdated", r.lastUpdated);
}
template <class V>
void Fields(V& v, UserDataResult& r) {
    // Needs no cap, since each record in it names its own.
    v("data", r.data);
}
template <class V>
void Fields(V& v, UpdateUserDataRequest& r) {
    v("data", r.data, kMaxRecordLength);
}
template <class V>
void Fields(V& v, StatisticValue& r) {
    v("name", r.name);
    v("value", r.value);
    v("version", r.version);
}
template <class V>
void Fields(V& v, GetStatisticsRequest& r) {
    v("names", r.names);
}
template <class V>
void Fields(V& v, StatisticsResult& r) {
    v("statistics", r.statistics);
}
// Carries no version, unlike `StatisticValue`; one that a client sends is ignored and raises no
// error.
template <class V>
void Fields(V& v, StatisticUpdate& r) {
    v("name", r.name);
    v("value", r.value);
}
template <class V>
void Fields(V& v, UpdateStatisticsRequest& r) {
    // A fault in a list is reported with its place counted from 0: a wrong value in the third
    // entry comes under "statistics[2].value".
    v("statistics", r.statistics);
}
template <class V>
void Fields(V& v, GetLeaderboardRequest& r) {
    v("statisticName", r.statisticName);
    v("startPosition", r.startPosition);
    v("maxCount", r.maxCount);
    v("version", r.version);
}
template <class V>
void Fields(V& v, GetLeaderboardAroundPlayerRequest& r) {
    v("statisticName", r.statisticName);
    v("maxCount", r.maxCount);
    v("version", r.version);
}
template <class V>
void Fields(V& v, LeaderboardEntry& r) {
    v("position", r.position);
    v("statValue", r.statValue);
    v("accountId", r.accountId);
    v("displayName", r.displayName);
}
// Entries keep the order of the list, as the writers do not sort.
template <class V>
void Fields(V& v, LeaderboardResult& r) {
    v("entries", r.entries);
    v("version", r.version);
}
template <class V>
void Fields(V& v, ItemInstance& r) {
    v("itemId", r.itemId);
    v("itemClass", r.itemClass);
    v("itemInstanceId", r.itemInstanceId);
    v("displayName", r.displayName);
    v("remainingUses", r.remainingUses);
    v("customData", r.customData, kMaxRecordLength);
}
// No fields to visit, so the visitor goes unnamed; the overload is still needed for the record to
// compile in `Encode` and `Decode`.
template <class V>
void Fields(V&, GetInventoryRequest&) {}
template <class V>
void Fields(V& v, InventoryResult& r) {
    v("inventory", r.inventory);
    v("virtualCurrency", r.virtualCurrency);
}
template <class V>
void Fields(V& v, GetStoreItemsRequest& r) {
    v("catalogVersion", r.catalogVersion);
    v("storeId", r.storeId);
}
template <class V>
void Fields(V& v, StoreItem& r) {
    v("itemId", r.itemId);
    v("virtualCurrencyPrices", r.virtualCurrencyPrices);
}
template <class V>
void Fields(V& v, StoreItemsResult& r) {
    v("catalogVersion", r.catalogVersion);
    v("storeId", r.storeId);
    v("store", r.store);
}
template <class V>
void Fields(V& v, PurchaseItemRequest& r) {
    v("catalogVersion", r.catalogVersion);
    v("storeId", r.storeId);
    v("itemId", r.itemId);
    v("virtualCurrency", r.virtualCurrency);
    v("price", r.price);
    // A cap of its own: 64 bytes pass, while 65 are refused as too large, with the reason listed
    // under "requestId".
    v("requestId", r.requestId, 64);
}
template <class V>
void Fields(V& v, PurchaseItemResult& r) {
    v("items", r.items);
}
template <class V>
void Fields(V& v, ConsumeItemRequest& r) {
    v("itemInstanceId", r.itemInstanceId);
    v("consumeCount", r.consumeCount);
}
template <class V>
void Fields(V& v, ConsumeItemResult& r) {
    v("itemInstanceId", r.itemInstanceId);
    v("remainingUses", r.remainingUses);
}
template <class V>
void Fields(V& v, RunCloudScriptRequest& r) {
    v("functionName", r.functionName);
    // Only the parameter may be as long as a record; the function's name keeps the default cap.
    v("functionParameter", r.functionParameter, kMaxRecordLength);
    v("logAsPlayerEvent", r.logAsPlayerEvent);
    v("liveRevision", r.liveRevision);
}
template <class V>
void Fields(V& v, ScriptError& r) {
    v("error", r.error);
    v("message", r.message);
    // Named here for the same reason as the cap in `UserDataRecord`: the outer record's caps do
    // not reach this text.
    v("stackTrace", r.stackTrace, kMaxRecordLength);
}
template <class V>
void Fields(V& v, RunCloudScriptResult& r) {
    v("functionName", r.functionName);
    v("functionResult", r.functionResult, kMaxRecordLength);
    v("error", r.error);
}
template <class V>
void Fields(V& v, GetAdPlacementsRequest& r) {
    v("appId", r.appId);
}
// Reached through the records that hold it, so a field added here shows up in each of them.
template <class V>
void Fields(V& v, AdPlacement& r) {
    v("placementName", r.placementName);
    v("placementId", r.placementId);
    v("rewardId", r.rewardId);
    v("placementViewsRemaining", r.placementViewsRemaining);
    v("placementViewsResetMinutes", r.placementViewsResetMinutes);
}
template <class V>
void Fields(V& v, AdPlacementsResult& r) {
    v("placements", r.placements);
}
template <class V>
void Fields(V& v, ClaimAdRewardRequest& r) {
    v("placementId", r.placementId);
    v("rewardId", r.rewardId);
}
// A new record needs an overload like this one, and a line in the list at the end of
// account_json.cpp if it is sent or received on its own.
template <class V>
void Fields(V& v, ClaimAdRewardResult& r) {
    v("grantedVirtualCurrencies", r.grantedVirtualCurrencies);
}

}  // namespace zentrox::services::fields
