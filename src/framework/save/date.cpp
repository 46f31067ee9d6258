/*
 * Reads the local clock into a plain date, prints it, lists its fields, and finds the span between
 * two dates by borrowing.
 */
#include "framework/save/date.h"

#include <ctime>

#include "engine/core/fields.h"
#include "engine/core/format.h"

namespace zentrox {

Date Date::Current() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // `std::tm` counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::string Date::ToString() const { return Format("{0}/{1}/{2} {3}:{4}", year, month, day, hour, min); }

Date Date::operator-(const Date& earlier) const {
    Date span{year - earlier.year, month - earlier.month, day - earlier.day};
    // Days borrow before months, since that can push the months below zero. Month 3 day 10 minus
    // month 12 day 25 of the year before gives -9 and -15, then -10 and 15, then 2 months and 15
    // days.
    if (span.day < 0) {
        span.day += 30;
        --span.month;
    }
    if (span.month < 0) {
        span.month += 12;
        --span.year;
    }
    return span;
}

void Date::ListFields(FieldList& fields) {
    fields.Add("year", year);
    fields.Add("month", month);
    fields.Add("day", day);
    fields.Add("hour", hour);
    fields.Add("min", min);
}

}  // namespace zentrox
