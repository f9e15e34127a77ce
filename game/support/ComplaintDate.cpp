/*
 * Turns a date-time text into a short "HH:mm dd.MM" label. Format passes the text to Parse, which
 * moves a Reader cursor strictly left to right through the fields and then checks their ranges. A
 * result that carries an offset goes on through ToLocal, which reduces it to UTC seconds since
 * 1970 and lets the C library apply the local zone; one without an offset is printed with the
 * numbers it was written with. A failure at any stage travels as an empty optional and ends as an
 * empty string.
 */
#include "game/support/ComplaintDate.h"

#include <ctime>
#include <optional>

namespace game {

namespace {

struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // Minutes east of UTC; none for a local time.
    std::optional<int> offset;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Takes exactly the given count of digits. The cursor and out change only on success, so a
    // failed read leaves both as they were. pos_ never passes the end of the text, so the
    // subtraction cannot wrap.
    bool Number(size_t digits, int& out) {
        if (text_.size() - pos_ < digits) {
            return false;
        }
        int value = 0;
        for (size_t i = 0; i < digits; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        pos_ += digits;
        out = value;
        return true;
    }
    bool Skip(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void SkipDigits() {
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
    }
    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, because it indexes the table directly.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Gives minutes east of UTC: "+02:30" becomes 150 and "-0530" becomes -330, the colon being
// optional because the result of its Skip is ignored. An empty result means a malformed zone, not
// a missing one; Parse calls this only when text is left.
std::optional<int> ReadOffset(Reader& reader) {
    if (reader.Skip('Z') || reader.Skip('z')) {
        return 0;
    }
    int sign = 0;
    if (reader.Skip('+')) {
        sign = 1;
    } else if (reader.Skip('-')) {
        sign = -1;
    } else {
        return std::nullopt;
    }
    int hours = 0;
    int minutes = 0;
    if (!reader.Number(2, hours)) {
        return std::nullopt;
    }
    reader.Skip(':');
    if (!reader.Number(2, minutes) || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    return sign * (hours * 60 + minutes);
}

std::optional<DateTime> Parse(std::string_view text) {
    Reader reader(text);
    DateTime at;
    int second = 0;
    if (!reader.Number(4, at.year) || !reader.Skip('-') || !reader.Number(2, at.month) ||
        !reader.Skip('-') || !reader.Number(2, at.day) ||
        !(reader.Skip('T') || reader.Skip('t') || reader.Skip(' ')) || !reader.Number(2, at.hour) ||
        !reader.Skip(':') || !reader.Number(2, at.minute)) {
        return std::nullopt;
    }
    if (reader.Skip(':')) {
        if (!reader.Number(2, second)) {
            return std::nullopt;
        }
        if (reader.Skip('.')) {
            int digit = 0;
            if (!reader.Number(1, digit)) {
                return std::nullopt;
            }
            reader.SkipDigits();
        }
    }
    if (!reader.AtEnd()) {
        at.offset = ReadOffset(reader);
        // The second end check rejects anything after the zone, such as "Zx".
        if (!at.offset || !reader.AtEnd()) {
            return std::nullopt;
        }
    }
    // The month range is tested before DaysInMonth uses it as an index, so this order matters.
    // Second 60 passes as a leap second; 2021-02-29 fails, as 2021 is no leap year.
    if (at.month < 1 || at.month > 12 || at.day < 1 || at.day > DaysInMonth(at.year, at.month) ||
        at.hour > 23 || at.minute > 59 || second > 60) {
        return std::nullopt;
    }
    return at;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. 1970-01-01 becomes year 1969, era 4, year of era 369, day of year 306 and
    // day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Needs the offset to be set. Subtracting it gives UTC: 14:07 at +02:00 is 12:07. Year and offset
// stay unset in the result, since Format prints neither.
std::optional<DateTime> ToLocal(const DateTime& at) {
    const int64_t minutes =
        (DaysFromCivil(at.year, at.month, at.day) * 24 + at.hour) * 60 + at.minute - *at.offset;
    const auto seconds = static_cast<std::time_t>(minutes * 60);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return std::nullopt;
    }
    DateTime shown;
    shown.month = local.tm_mon + 1;
    shown.day = local.tm_mday;
    shown.hour = local.tm_hour;
    shown.minute = local.tm_min;
    return shown;
}

// Writes two digits with a leading zero, so the value must lie in 0 to 99.
void Append(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string ComplaintDate::Format(std::string_view text) {
    std::optional<DateTime> at = Parse(text);
    if (at && at->offset) {
        at = ToLocal(*at);
    }
    if (!at) {
        return {};
    }
    std::string out;
    Append(out, at->hour);
    out += ':';
    Append(out, at->minute);
    out += ' ';
    Append(out, at->day);
    out += '.';
    Append(out, at->month);
    return out;
}

}  // namespace game
