/*
 * Converts calendar dates and times of day to and from text according to short picture codes, with
 * an optional leading '@' and a trailing 'b': d1 to d18 for dates, n4 for a bare year, and t3 or
 * t7 for times. readPicture turns a picture into a kind and number. The public format and parse
 * functions then use one of three paths: a fixed layout from kDateLayouts, the locale's own short
 * or long format (d17, d18, t7), or the twelve-hour clock (t3). Two-digit years are widened with a
 * hundred-year window, either from PictureOptions or ending 19 years past the current year. Parsed
 * dates go through validDate, and a thread-local cache holds the last locale's month and day
 * names.
 */
#include "store/Picture.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <chrono>
#include <cstdio>

namespace agendix::store {
namespace {

constexpr std::int32_t kDayLength = 8640000;  // hundredths of a second
// Parsed dates before this year are rejected, though formattable lets formatting go back to year
// 1.
constexpr int kFirstReadableYear = 1801;
constexpr int kLastYear = 9999;

// Indexed by month minus one. Formatting writes these names, and parsing matches them in any
// letter case.
constexpr const char* kMonthAbbreviations[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// How each dN picture lays its date out: M month, D day (two digits each), d day without a
// leading zero, y two-digit year, Y four-digit year, A month abbreviation, N month name; any other
// character stands for itself. d17 and d18 come from the locale.
constexpr const char* kDateLayouts[] = {
    nullptr, "M/D/y", "M/D/Y", "A d,Y", "N d, Y", "D/M/y", "D/M/Y", "D A y", "D A Y",
    "y/M/D", "Y/M/D", "yMD",   "YMD",   "M/y",    "M/Y",   "y/M",   "Y/M",
};

// A parsed picture such as "@d05b", held as kind 'd' and number 5.
struct PictureCode {
    char kind = 0;  // 'd', 't' or 'n'
    int number = 0;
};

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Strips spaces and tabs only, not other whitespace.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Returns nullopt unless the picture is a letter, then one or two digits, then nothing or a single
// 'b' in either case. For example, " @D10b" gives {'d', 10}, "d" and "d123" fail, and "d05" gives
// the same code as "d5".
std::optional<PictureCode> readPicture(std::string_view picture) {
    picture = trimBlanks(picture);
    if (!picture.empty() && picture.front() == '@') {
        picture.remove_prefix(1);
    }
    if (picture.empty()) {
        return std::nullopt;
    }
    // The kind is taken from the first character as it stands, so "x3" reaches the known check
    // below and fails there.
    PictureCode code{lowerAscii(picture.front()), 0};
    std::size_t i = 1;
    for (; i < picture.size() && i < 3 && isDigit(picture[i]); ++i) {
        code.number = code.number * 10 + (picture[i] - '0');
    }
    if (i == 1) {
        return std::nullopt;
    }
    const std::string_view rest = picture.substr(i);
    if (!rest.empty() && !(rest.size() == 1 && lowerAscii(rest.front()) == 'b')) {
        return std::nullopt;
    }
    // Only d1 to d18, t3, t7 and n4 are accepted; d0 and n3 fail here.
    const bool known = (code.kind == 'd' && code.number >= 1 && code.number <= 18) ||
                       (code.kind == 't' && (code.number == 3 || code.number == 7)) ||
                       (code.kind == 'n' && code.number == 4);
    return known ? std::optional<PictureCode>(code) : std::nullopt;
}

// An empty locale name means the system locale; any other name goes to QLocale as it stands.
QLocale localeOf(const PictureOptions& options) {
    return options.locale.empty() ? QLocale::system()
                                  : QLocale(QString::fromStdString(options.locale));
}

// Date values count days from 28 December 1800, so toQDate(4) is 1 January 1801. The Julian day is
// worked out once and kept in a function-local static.
std::int64_t julianOfDayZero() {
    static const std::int64_t julian = QDate(1800, 12, 28).toJulianDay();
    return julian;
}

QDate toQDate(std::int32_t date) {
    return QDate::fromJulianDay(julianOfDayZero() + date);
}

// Excludes kNoDate and anything outside 1 January of year 1 to 31 December 9999 as computed by
// makeDate.
bool formattable(std::int32_t date) {
    static const std::int32_t first = makeDate(1, 1, 1);
    static const std::int32_t last = makeDate(12, 31, kLastYear);
    return date != kNoDate && date >= first && date <= last;
}

// Reads the year from system_clock's day, which is the UTC date rather than the local one.
int currentYear() {
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    return static_cast<int>(today.year());
}

// Places two digits in the hundred-year window that starts at `start`. With centuryStart 1950, 49
// gives (49-1950)%100 = -1, then +100 and %100 give 99, so the result is 2049, while 50 gives
// 1950. The double modulo keeps the offset in 0..99 even though C++ % keeps the sign of a negative
// left side.
int fullYear(int twoDigits, const PictureOptions& options) {
    const int start = options.centuryStart != 0 ? options.centuryStart : currentYear() - 80;
    const int offset = ((twoDigits - start) % 100 + 100) % 100;
    return start + offset;
}

// Checks the year against 1801..9999 and the day against the month's length before makeDate is
// called, so makeDate never sees an impossible date.
std::optional<std::int32_t> validDate(int year, int month, int day) {
    if (year < kFirstReadableYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(month, year)) {
        return std::nullopt;
    }
    return makeDate(month, day, year);
}

// Turns a layout from kDateLayouts into text, one letter at a time. For example, "A d,Y" with 5
// March 2024 gives "MAR 5,2024", and "yMD" gives "240305".
std::string formatLayout(const char* layout, const CalendarDate& c) {
    std::string text;
    char number[16];
    for (const char* p = layout; *p != '\0'; ++p) {
        switch (*p) {
            case 'M':
                std::snprintf(number, sizeof number, "%02d", c.month);
                text += number;
                break;
            case 'D':
                std::snprintf(number, sizeof number, "%02d", c.day);
                text += number;
                break;
            case 'd':
                text += std::to_string(c.day);
                break;
            case 'y':
                // Only the last two digits are written, so 1999 and 2099 both come out as "99".
                std::snprintf(number, sizeof number, "%02d", c.year % 100);
                text += number;
                break;
            case 'Y':
                std::snprintf(number, sizeof number, "%04d", c.year);
                text += number;
                break;
            case 'A':
                text += kMonthAbbreviations[c.month - 1];
                break;
            case 'N':
                text += kMonthNames[c.month - 1];
                break;
            default:
                text += *p;
        }
    }
    return text;
}

// Reads a run of `minimum` to `maximum` digits; -1 when there is none. Unless `packed` (the
// next field follows without a separator), more digits after the run make it no number.
int readNumber(std::string_view& text, std::size_t minimum, std::size_t maximum,
               bool packed = false) {
    std::size_t n = 0;
    int value = 0;
    while (n < text.size() && n < maximum && isDigit(text[n])) {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    // Without `packed`, "123" read with a maximum of 2 fails rather than splitting. With `packed`,
    // "0315" read with a maximum of 2 gives 3 and leaves "15" for the next field. On failure the
    // text is left unconsumed.
    if (n < minimum || (!packed && n < text.size() && isDigit(text[n]))) {
        return -1;
    }
    text.remove_prefix(n);
    return value;
}

// Takes the whole ASCII letter run and requires it to equal an abbreviation or a full name,
// ignoring case. "mar" and "March" give 3, while "Marc" or "Sept" give -1 and consume nothing.
int readMonthName(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && isLetter(text[n])) {
        ++n;
    }
    const std::string_view word = text.substr(0, n);
    auto same = [&](std::string_view name) {
        if (name.size() != word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (lowerAscii(name[i]) != lowerAscii(word[i])) {
                return false;
            }
        }
        return true;
    };
    for (int m = 0; m < 12; ++m) {
        if (same(kMonthAbbreviations[m]) || same(kMonthNames[m])) {
            text.remove_prefix(n);
            return m + 1;
        }
    }
    return -1;
}

// Walks the layout and the text in step. Every field must parse, every separator must match, and
// no text may remain before the pieces go to validDate.
std::optional<std::int32_t> parseLayout(const char* layout, std::string_view text,
                                        const PictureOptions& options) {
    // Only the separator-free layouts "yMD" and "YMD" are packed. There each field needs its full
    // digit count, because nothing else marks where it ends.
    const bool packed = std::string_view(layout).find_first_of("/ ,") == std::string_view::npos;
    int year = -1;
    int month = -1;
    // The day starts at 1 so that month-and-year layouts such as "M/Y" still produce a valid date.
    int day = 1;
    for (const char* p = layout; *p != '\0'; ++p) {
        switch (*p) {
            case 'M':
                month = readNumber(text, packed ? 2 : 1, 2, packed);
                if (month < 0) {
                    return std::nullopt;
                }
                break;
            case 'D':
            case 'd':
                day = readNumber(text, packed ? 2 : 1, 2, packed);
                if (day < 0) {
                    return std::nullopt;
                }
                break;
            case 'y': {
                const int twoDigits = readNumber(text, 2, 2, packed);
                if (twoDigits < 0) {
                    return std::nullopt;
                }
                year = fullYear(twoDigits, options);
                break;
            }
            case 'Y': {
                const std::size_t before = text.size();
                year = readNumber(text, packed ? 4 : 2, 4, packed);
                const std::size_t digits = before - text.size();
                // Outside packed layouts, 'Y' takes either two or four digits: "24" is widened by
                // fullYear, and a three-digit year is rejected.
                if (year < 0 || digits == 3) {
                    return std::nullopt;
                }
                if (digits == 2) {
                    year = fullYear(year, options);
                }
                break;
            }
            case 'A':
            case 'N':
                month = readMonthName(text);
                if (month < 0) {
                    return std::nullopt;
                }
                break;
            case '/':
                // A '/' in the layout accepts '/', '-' or '.', so "3-5-24" parses under "M/D/y".
                if (text.empty() ||
                    (text.front() != '/' && text.front() != '-' && text.front() != '.')) {
                    return std::nullopt;
                }
                text.remove_prefix(1);
                break;
            case ' ':
                if (text.empty() || text.front() != ' ') {
                    return std::nullopt;
                }
                // The layout's one blank needs at least one blank in the text and then takes the
                // whole run, including tabs.
                text = trimBlanks(text);
                break;
            case ',':
                if (text.empty() || text.front() != ',') {
                    return std::nullopt;
                }
                text.remove_prefix(1);
                // Blanks after the comma are optional, so d3 "A d,Y" accepts both "MAR 5,2024" and
                // "MAR 5, 2024".
                while (!text.empty() && text.front() == ' ') {
                    text.remove_prefix(1);
                }
                // the blank after the comma of d4 is already read
                if (p[1] == ' ') {
                    ++p;
                }
                break;
            default:
                return std::nullopt;
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return validDate(year, month, day);
}

// Only 17 and 18 reach here: 17 picks the locale's short date format and 18 its long one.
QString systemDateFormat(const QLocale& locale, int number) {
    return locale.dateFormat(number == 17 ? QLocale::ShortFormat : QLocale::LongFormat);
}

// A locale's month names (long, short and narrow; in dates and standing alone: 24 per form, two
// per month) and day names. Kept for the last locale asked, per thread.
struct LocaleNames {
    QString locale;
    QStringList months;
    QStringList days;
};

// Rebuilds only when the locale name differs from the cached one, or on first use in the thread.
// The returned reference is overwritten by the next call on the same thread for another locale.
const LocaleNames& namesOf(const QLocale& locale) {
    thread_local LocaleNames cached;
    const QString name = locale.name();
    // The months list holds 72 names: three forms, with 12 months in each form and two names per
    // month (in-date, then standalone). The days list holds 28 names in the same pattern.
    if (cached.months.isEmpty() || cached.locale != name) {
        cached = LocaleNames{name, {}, {}};
        for (const auto type : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
            for (int m = 1; m <= 12; ++m) {
                cached.months << locale.monthName(m, type) << locale.standaloneMonthName(m, type);
            }
        }
        for (const auto type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            for (int d = 1; d <= 7; ++d) {
                cached.days << locale.dayName(d, type) << locale.standaloneDayName(d, type);
            }
        }
    }
    return cached;
}

// The longest of the names that the text starts with (any letter case): its index, -1 for none.
int readName(QStringView& text, const QStringList& names) {
    // Taking the longest match makes "June" win over "Jun". With no match the length stays 0, so
    // the text is left unchanged.
    int found = -1;
    qsizetype length = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (!name.isEmpty() && name.size() > length && text.startsWith(name, Qt::CaseInsensitive)) {
            found = i;
            length = name.size();
        }
    }
    text = text.mid(length);
    return found;
}

// Reads up to `maximum` ASCII digits; no other Unicode digits count. Gives -1 when there is no
// digit at the start.
int readDigits(QStringView& text, qsizetype maximum) {
    qsizetype n = 0;
    int value = 0;
    while (n < text.size() && n < maximum && text[n] >= QLatin1Char('0') &&
           text[n] <= QLatin1Char('9')) {
        value = value * 10 + (text[n].unicode() - '0');
        ++n;
    }
    text = text.mid(n);
    return n == 0 ? -1 : value;
}

// Reads a date laid out by a locale's date format ("M/d/yy", "dddd, d. MMMM yyyy", ...): d and dd
// day, ddd and dddd day name (checked against nothing), M and MM month, MMM and MMMM month name,
// yy two-digit and yyyy four-digit year, '...' quoted text; blanks match any run of blanks.
std::optional<std::int32_t> parseLocaleDate(const QLocale& locale, const QString& format,
                                            QStringView text, const PictureOptions& options) {
    const LocaleNames& names = namesOf(locale);
    const QStringList& monthNames = names.months;
    const QStringList& dayNames = names.days;
    int year = -1;
    int month = -1;
    // The day starts at -1, unlike parseLayout, so a locale format without a day field always
    // fails validDate.
    int day = -1;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        // Counts how many times the format character repeats, so "MMMM" is handled as one field
        // with a run of 4.
        while (i + run < format.size() && format[i + run] == c) {
            ++run;
        }
        if (c == QLatin1Char('\'')) {
            // quoted text; two quotes stand for one
            qsizetype j = i + 1;
            QString literal;
            while (j < format.size()) {
                if (format[j] == QLatin1Char('\'')) {
                    if (j + 1 < format.size() && format[j + 1] == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += format[j++];
            }
            // A run of two quotes is a quoted single quote. Setting j = i+1 makes the next field
            // start right after the pair.
            if (run == 2) {
                literal = QStringLiteral("'");
                j = i + 1;
            }
            if (!text.startsWith(literal)) {
                return std::nullopt;
            }
            text = text.mid(literal.size());
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('d')) {
            if (run >= 3) {
                if (readName(text, dayNames) < 0) {
                    return std::nullopt;
                }
            } else if ((day = readDigits(text, 2)) < 0) {
                return std::nullopt;
            }
        } else if (c == QLatin1Char('M')) {
            if (run >= 3) {
                const int index = readName(text, monthNames);
                if (index < 0) {
                    return std::nullopt;
                }
                // Maps an index in the 72-name list back to a month. Index 27 is the standalone
                // short name for February: 27%24 = 3, 3/2 = 1, plus 1 gives 2.
                month = index % 24 / 2 + 1;
            } else if ((month = readDigits(text, 2)) < 0) {
                return std::nullopt;
            }
        } else if (c == QLatin1Char('y')) {
            const qsizetype before = text.size();
            // "yy" reads at most two digits, any longer run reads up to four. Only two or four
            // digits are accepted, and "yy" accepts only two. A two-digit year under "yyyy" is
            // still widened by fullYear.
            year = readDigits(text, run == 2 ? 2 : 4);
            const qsizetype digits = before - text.size();
            if (year < 0 || (digits != 2 && digits != 4) || (run == 2 && digits != 2)) {
                return std::nullopt;
            }
            if (digits == 2) {
                year = fullYear(year, options);
            }
        } else if (c.isSpace()) {
            // A blank in the format needs at least one whitespace character in the text, then
            // takes the whole run.
            if (text.isEmpty() || !text[0].isSpace()) {
                return std::nullopt;
            }
            while (!text.isEmpty() && text[0].isSpace()) {
                text = text.mid(1);
            }
        } else {
            // Any other format character, such as '/', '.' or ',', must appear in the text the
            // same number of times.
            for (qsizetype k = 0; k < run; ++k) {
                if (text.isEmpty() || text[0] != c) {
                    return std::nullopt;
                }
                text = text.mid(1);
            }
        }
        i += run;
    }
    if (!text.isEmpty()) {
        return std::nullopt;
    }
    return validDate(year, month, day);
}

std::optional<std::int32_t> parseSystemDate(int number, std::string_view text,
                                            const PictureOptions& options) {
    // The text is read as UTF-8 so that it can be matched against the locale's names and digits.
    const QLocale locale = localeOf(options);
    const QString parsed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return parseLocaleDate(locale, systemDateFormat(locale, number), parsed, options);
}

// Time values are shifted by one: time 1 is midnight. The result is hundredths of a second since
// midnight in 0..kDayLength-1, because a negative remainder is moved up by one day.
std::int32_t timeOfDay(std::int32_t time) {
    const std::int64_t since = (static_cast<std::int64_t>(time) - 1) % kDayLength;
    return static_cast<std::int32_t>(since < 0 ? since + kDayLength : since);
}

// Hours 0 and 12 are both shown as 12, so midnight is "12:00AM" and 13 hours 5 minutes in is
// "1:05PM". No blank is put before the AM or PM.
std::string formatTwelveHour(std::int32_t time) {
    const std::int32_t since = timeOfDay(time);
    const int hours = static_cast<int>(since / kHour);
    const int minutes = static_cast<int>(since % kHour / kMinute);
    const int twelve = hours % 12 == 0 ? 12 : hours % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d%s", twelve, minutes, hours < 12 ? "AM" : "PM");
    return text;
}

// Accepts "h:mm" or "hh:mm", optionally followed by a, p, am or pm in any case, with blanks
// allowed around the text. The minutes must be exactly two digits, from 00 to 59.
std::optional<std::int32_t> parseTwelveHour(std::string_view text) {
    text = trimBlanks(text);
    int hours = readNumber(text, 1, 2);
    if (hours < 0 || text.empty() || text.front() != ':') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const int minutes = readNumber(text, 2, 2);
    if (minutes < 0 || minutes > 59) {
        return std::nullopt;
    }
    text = trimBlanks(text);
    // With no AM or PM the hours are read as a 24-hour clock, so "17:30" is accepted and "24:00"
    // is not.
    if (text.empty()) {
        return hours <= 23 ? std::optional<std::int32_t>(makeTime(hours, minutes)) : std::nullopt;
    }
    const char half = lowerAscii(text.front());
    text.remove_prefix(1);
    if (!text.empty() && lowerAscii(text.front()) == 'm') {
        text.remove_prefix(1);
    }
    if ((half != 'a' && half != 'p') || !text.empty() || hours < 1 || hours > 12) {
        return std::nullopt;
    }
    // 12AM becomes 0 and 12PM stays 12. "12:30 am" gives 0:30 and "1:05p" gives 13:05.
    hours = hours % 12 + (half == 'p' ? 12 : 0);
    return makeTime(hours, minutes);
}

}  // namespace

// Both 'd' and 'n' pictures count as dates.
bool isDatePicture(std::string_view picture) {
    const auto code = readPicture(picture);
    return code && code->kind != 't';
}

bool isTimePicture(std::string_view picture) {
    const auto code = readPicture(picture);
    return code && code->kind == 't';
}

// Returns an empty string for kNoDate and for values outside the formattable range. An invalid
// picture or a time picture falls back to d3.
std::string formatDate(std::string_view picture, std::int32_t date, const PictureOptions& options) {
    if (!formattable(date)) {
        return {};
    }
    auto code = readPicture(picture);
    if (!code || code->kind == 't') {
        code = PictureCode{'d', 3};
    }
    const CalendarDate c = calendarDate(date);
    // The year-only picture pads the year to four characters with spaces rather than zeros.
    if (code->kind == 'n') {
        char text[16];
        std::snprintf(text, sizeof text, "%4d", c.year);
        return text;
    }
    // d17 and d18 have no entry in kDateLayouts, so they must branch off here before that array is
    // indexed.
    if (code->number >= 17) {
        const QLocale locale = localeOf(options);
        return locale.toString(toQDate(date), systemDateFormat(locale, code->number)).toStdString();
    }
    return formatLayout(kDateLayouts[code->number], c);
}

std::string formatDate(std::string_view picture, std::int32_t date) {
    return formatDate(picture, date, {});
}

// Only 'd' pictures parse. A year-only n4 picture and time pictures return nullopt.
std::optional<std::int32_t> parseDate(std::string_view picture, std::string_view text,
                                      const PictureOptions& options) {
    const auto code = readPicture(picture);
    if (!code || code->kind != 'd') {
        return std::nullopt;
    }
    if (code->number >= 17) {
        return parseSystemDate(code->number, trimBlanks(text), options);
    }
    return parseLayout(kDateLayouts[code->number], trimBlanks(text), options);
}

// Only t7 uses the locale's short time format. Every other picture, including an invalid one,
// gives the twelve-hour form.
std::string formatTime(std::string_view picture, std::int32_t time, const PictureOptions& options) {
    if (time == kNoTime) {
        return {};
    }
    const auto code = readPicture(picture);
    if (code && code->kind == 't' && code->number == 7) {
        const QLocale locale = localeOf(options);
        // Hundredths of a second are multiplied by 10 to get the milliseconds that QTime expects.
        const QTime t = QTime::fromMSecsSinceStartOfDay(timeOfDay(time) * 10);
        return locale.toString(t, locale.timeFormat(QLocale::ShortFormat)).toStdString();
    }
    return formatTwelveHour(time);
}

std::string formatTime(std::string_view picture, std::int32_t time) {
    return formatTime(picture, time, {});
}

// t3 uses the fixed twelve-hour reader. t7 uses the locale's short time format, where only the
// hour and minute are kept.
std::optional<std::int32_t> parseTime(std::string_view picture, std::string_view text,
                                      const PictureOptions& options) {
    const auto code = readPicture(picture);
    if (!code || code->kind != 't') {
        return std::nullopt;
    }
    if (code->number == 3) {
        return parseTwelveHour(text);
    }
    const QLocale locale = localeOf(options);
    text = trimBlanks(text);
    const QTime parsed =
        locale.toTime(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                      locale.timeFormat(QLocale::ShortFormat));
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return makeTime(parsed.hour(), parsed.minute());
}

std::string formatDateBySetting(std::string_view dateFormat, std::int32_t date,
                                const PictureOptions& options) {
    const std::string_view code = trimBlanks(dateFormat);
    if (readPicture(code) && readPicture(code)->kind == 'n') {
        return formatDate("n4b", date, options);
    }
    int number = 0;
    for (std::size_t i = 1; i < code.size() && i < 3 && isDigit(code[i]); ++i) {
        number = number * 10 + (code[i] - '0');
    }
    if (number < 1 || number > 18) {
        number = 3;
    }
    return formatDate("d" + std::to_string(number), date, options);
}

// Gives the picture used to type a date for a stored setting. Settings whose layout has no day are
// moved to a layout that has one, so a typed date always carries a day.
std::string entryDatePicture(std::string_view dateFormat) {
    const std::string_view code = trimBlanks(dateFormat);
    if (readPicture(code) && readPicture(code)->kind == 'n') {
        return "d10";
    }
    int number = 0;
    for (std::size_t i = 1; i < code.size() && i < 3 && isDigit(code[i]); ++i) {
        number = number * 10 + (code[i] - '0');
    }
    if (number < 1 || number > 18) {
        number = 3;
    }
    // M/y and M/Y are entered as M/D/Y (d2).
    if (number == 13 || number == 14) {
        return "d2";
    }
    // y/M and Y/M, like a year-only setting, are entered as Y/M/D (d10).
    if (number == 15 || number == 16) {
        return "d10";
    }
    return "d" + std::to_string(number);
}

// Tries the picture first. If that fails, it accepts year-month-day text, which also works for
// d17, d18 or an invalid picture.
std::optional<std::int32_t> parseEnteredDate(std::string_view picture, std::string_view text,
                                             const PictureOptions& options) {
    if (auto date = parseDate(picture, text, options)) {
        return date;
    }
    // The ISO form: a four-digit year, then month and day, separated by "-".
    std::string_view rest = trimBlanks(text);
    // The year must be exactly four digits, and the month and day one or two digits each.
    // "2024-3-5" gives 5 March 2024, while "24-03-05" fails.
    int parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::size_t minimum = i == 0 ? 4 : 1;
        const std::size_t maximum = i == 0 ? 4 : 2;
        std::size_t digits = 0;
        while (digits < rest.size() && isDigit(rest[digits])) {
            ++digits;
        }
        if (digits < minimum || digits > maximum) {
            return std::nullopt;
        }
        for (std::size_t d = 0; d < digits; ++d) {
            parts[i] = parts[i] * 10 + (rest[d] - '0');
        }
        rest.remove_prefix(digits);
        if (i < 2) {
            if (rest.empty() || rest.front() != '-') {
                return std::nullopt;
            }
            rest.remove_prefix(1);
        }
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    // The same range and day-of-month checks as picture parsing apply, so "1799-01-01" and
    // "2023-02-29" fail.
    return validDate(parts[0], parts[1], parts[2]);
}

}  // namespace agendix::store
