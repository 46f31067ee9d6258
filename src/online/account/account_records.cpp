/*
 * Implements the small records of an account: results per season, leaderboard times, unit values,
 * unlock words and the date of the last video. The ListFields methods pair each stored key with
 * its member, so changing a key cuts the link to data saved under the old one. Lookups by season
 * find nothing for a season without matches and then count 0.
 */
#include "online/account/account_records.h"

#include <chrono>
#include <cmath>

#include "engine/core/fields.h"

namespace zentrox {

void WinLose::ListFields(FieldList& fields) {
    fields.Add("win", win);
    fields.Add("lose", lose);
    fields.Add("version", version);
}

void WinLoseLog::ListFields(FieldList& fields) { fields.Add("winlose", winlose); }

void WinLoseLog::AddWinLose(bool win, int version) {
    auto season = std::ranges::find(winlose, version, &WinLose::version);
    if (season == winlose.end()) {
        // Inserting may move the vector's elements, so the iterator is taken anew from insert.
        season = winlose.insert(winlose.end(), WinLose{.version = version});
    }
    ++(win ? season->win : season->lose);
}

int WinLoseLog::GetWinCount(int version) const {
    const auto season = std::ranges::find(winlose, version, &WinLose::version);
    return season == winlose.end() ? 0 : season->win;
}

int WinLoseLog::GetBattleCount(int version) const {
    const auto season = std::ranges::find(winlose, version, &WinLose::version);
    return season == winlose.end() ? 0 : season->win + season->lose;
}

void LeaderBoardScore::SetSecTime(float sec) {
    const float whole = std::floor(sec);
    // Both parts are rounded down: 83.25 s gives 83 * 100 + 25 = 8325.
    Score = static_cast<int>(whole) * 100 + static_cast<int>(std::floor((sec - whole) * 100));
}

void AccountUnitParam::Set(const std::vector<int>& values, int version) {
    _params = values;
    _ver = version;
}

void AccountUnitParam::ListFields(FieldList& fields) {
    fields.Add("_params", _params);
    fields.Add("_ver", _ver);
}

void AccountSystemSave::Get(UnlockInfo& unlocked) const {
    unlocked.AddUnlocked(static_cast<eCreatureFlag>(creature), static_cast<eGadgetFlag1>(gadget),
                         static_cast<eGadgetFlag2>(gadget2));
}

bool AccountSystemSave::Set(const UnlockInfo& unlocked) {
    const AccountSystemSave before = *this;
    // Bits are only ever added. Words 5 and 6 merge to 7 and report a gain; merging 6 once more
    // reports none.
    creature |= ToInt(unlocked._creatureUnlocked);
    gadget |= ToInt(unlocked._gadgetUnlocked);
    gadget2 |= ToInt(unlocked._gadgetUnlocked2);
    return creature != before.creature || gadget != before.gadget || gadget2 != before.gadget2;
}

void AccountSystemSave::ListFields(FieldList& fields) {
    fields.Add("creature", creature);
    fields.Add("gadget", gadget);
    fields.Add("gadget2", gadget2);
}

DateData DateData::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0; GetDate takes both offsets off
    // again.
    return {.year = local.tm_year + 1900,
            .month = local.tm_mon + 1,
            .day = local.tm_mday,
            .hour = local.tm_hour,
            .minute = local.tm_min,
            .second = local.tm_sec};
}

std::time_t DateData::GetDate() const {
    // With tm_isdst at -1, mktime works out by itself whether daylight saving time applied at that
    // moment.
    std::tm local{.tm_sec = second,
                  .tm_min = minute,
                  .tm_hour = hour,
                  .tm_mday = day,
                  .tm_mon = month - 1,
                  .tm_year = year - 1900,
                  .tm_isdst = -1};
    return std::mktime(&local);
}

void DateData::ListFields(FieldList& fields) {
    fields.Add("year", year);
    fields.Add("month", month);
    fields.Add("day", day);
    fields.Add("hour", hour);
    fields.Add("minute", minute);
    fields.Add("second", second);
}

}  // namespace zentrox
