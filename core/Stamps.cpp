// Stamps built from the clock's fixed-form date ("MM-DD-YYYY") and time ("HH:MM:SS") texts.
#include "core/Stamps.h"

#include <array>
#include <string_view>

namespace core {

namespace {

// Cuts the clock's date and time texts at fixed offsets and joins the parts into one of five
// stamps. TimeDateStamp picks the form, building the long ones from LongDateStamp and
// ShortTimeStamp, and InsertTimeDate puts the result into the document. Texts that are too short
// give shorter stamps instead of reads past their end. The month names are indexed by month - 1.
constexpr std::array<std::string_view, 12> kMonthNames = {"January",
                                                          "February",
                                                          "March",
                                                          "April",
                                                          "May",
                                                          "June",
                                                          "July",
                                                          "August",
                                                          "September",
                                                          "October",
                                                          "November",
                                                          "December"};

// The decimal value of the digits of text[from, from + count); characters past the end of the
// text are not read.
int DigitsValue(std::string_view text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count && i < text.size(); ++i) {
        // Other characters are skipped, not treated as an end: "5-" gives 5, and a text without
        // digits gives 0.
        if (text[i] >= '0' && text[i] <= '9')
            value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string_view Part(std::string_view text, std::size_t from, std::size_t count)
{
    // substr throws when from lies past the end, so that case gives an empty part instead.
    return from < text.size() ? text.substr(from, count) : std::string_view();
}

} // namespace

std::string LongDateStamp(const ClockReading &clock)
{
    const std::string_view date = clock.Date;
    const int month = DigitsValue(date, 0, 2);
    // The range test guards the array index. A month outside 1 to 12 leaves the name empty and the
    // stamp then begins with the space. "05-01-2000" gives "May", then "01" copied as text, then
    // 2000.
    std::string stamp(month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view());
    stamp += ' ';
    stamp += Part(date, 3, 2);
    stamp += ", ";
    stamp += std::to_string(DigitsValue(date, 6, 4));
    return stamp;
}

std::string ShortTimeStamp(const ClockReading &clock)
{
    const std::string_view time = clock.Time;
    const int hour = DigitsValue(time, 0, 2);
    const bool afternoon = hour >= 12;
    // Hour 21 becomes 9, and the three characters from offset 2 bring the colon along: "21:40:07"
    // gives "9", ":40" and " PM".
    std::string stamp = std::to_string(afternoon ? hour - 12 : hour);
    stamp += Part(time, 2, 3);
    stamp += afternoon ? " PM" : " AM";
    return stamp;
}

std::string TimeDateStamp(int format, const ClockReading &clock)
{
    switch (format) {
    case 1:
        return LongDateStamp(clock);
    case 2:
        return LongDateStamp(clock) + " (" + ShortTimeStamp(clock) + ")";
    case 3:
        return ShortTimeStamp(clock);
    case 4:
        return clock.Date + ", " + clock.Time;
    case 5:
        return clock.Date;
    default:
        return {};
    }
}

void InsertTimeDate(int format, EditBuffer *activeDocument, const ClockReading &clock)
{
    // The format is tested here as well because TimeDateStamp returns an empty text for an unknown
    // one, and assigning that would delete the selection.
    if (activeDocument == nullptr || format < 1 || format > 5)
        return;
    activeDocument->SetSelText(TimeDateStamp(format, clock));
}

} // namespace core
