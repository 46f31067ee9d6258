#pragma once

#include <string>

namespace zentrox {

class FieldList;

/// A local date and time, to the minute. The year 0 means no date.
struct Date {
    static Date Current();

    bool isValid() const { return year != 0; }
    std::string ToString() const;
    /// The years, months and days between two dates, taking a month as 30 days.
    Date operator-(const Date& earlier) const;

    void ListFields(FieldList& fields);

    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int min = 0;
};

}  // namespace zentrox
