/*
 * Store date helpers over the calendar module: a date is a 32-bit day number built from month, day
 * and year, and is read back as a CalendarDate, a weekday or a day name, with arguments reordered
 * from month-first to the calendar's year-first.
 */
#include "store/StandardDate.h"

#include "store/Calendar.h"

namespace agendix::store {

std::int32_t makeDate(int month, int day, int year) {
    return static_cast<std::int32_t>(calendar::makeDate(calendar::monthIndex(year, month), day));
}

CalendarDate calendarDate(std::int32_t date) {
    const calendar::Civil civil = calendar::civil(date);
    return CalendarDate{static_cast<int>(civil.year), civil.month, civil.day};
}

int weekday(std::int32_t date) {
    return calendar::weekday(date);
}

std::string dayName(std::int32_t date) {
    // kDayNames holds one 9-character slot per weekday number; the slot's trailing blanks are
    // trimmed.
    std::string name(kDayNames.substr(static_cast<std::size_t>(weekday(date)) * 9, 9));
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool isLeapYear(int year) {
    return calendar::isLeapYear(year);
}

int daysInMonth(int month, int year) {
    return calendar::daysInMonth(year, month);
}

}  // namespace agendix::store
