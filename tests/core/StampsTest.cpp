// The five date and time stamps, from one clock reading each.
#include "core/Stamps.h"
#include "core/MemoryEditBuffer.h"

#include <gtest/gtest.h>

namespace {

// The date is month-day-year and the time is on a 24-hour clock, both with leading zeros. The
// third member stays 0 in these tests.
core::ClockReading At(const std::string &date, const std::string &time)
{
    return core::ClockReading{date, time, 0};
}

TEST(StampsTest, TheFiveFormats)
{
    const auto clock = At("05-01-2000", "21:40:07");
    // In the order of the stamp numbers, which count from 1, hence expected[n - 1] below. 21:40
    // becomes 9:40 PM by taking off 12.
    const std::string expected[] = {
        "May 01, 2000", "May 01, 2000 (9:40 PM)", "9:40 PM", "05-01-2000, 21:40:07", "05-01-2000"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(core::TimeDateStamp(n, clock), expected[n - 1]);
    }
    // Numbers on either side of 1 to 5 give an empty string rather than the nearest format.
    EXPECT_EQ(core::TimeDateStamp(0, clock), "");
    EXPECT_EQ(core::TimeDateStamp(6, clock), "");
}

TEST(StampsTest, ShortTimeShowsHoursZeroToEleven)
{
    struct Row
    {
        std::string time;
        std::string expected;
    };
    // The hour is the remainder after dividing by 12, so noon and midnight both show 0, never 12.
    // Minutes keep their leading zero and the hour does not. Seconds are cut off, not rounded:
    // 11:59:59 stays 11:59 AM.
    const Row rows[] = {{"00:05:59", "0:05 AM"},
                        {"09:40:00", "9:40 AM"},
                        {"11:59:59", "11:59 AM"},
                        {"12:30:00", "0:30 PM"},
                        {"13:07:00", "1:07 PM"},
                        {"23:59:00", "11:59 PM"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(core::ShortTimeStamp(At("01-01-2000", row.time)), row.expected);
    }
}

TEST(StampsTest, LongDateNamesTheMonthAndKeepsTheDaysZero)
{
    struct Row
    {
        std::string date;
        std::string expected;
    };
    // The day is carried over as written, so 09 keeps its zero, while the year is shown as a
    // number and 0999 becomes 999.
    const Row rows[] = {{"01-09-1999", "January 09, 1999"},
                        {"12-31-2023", "December 31, 2023"},
                        {"10-10-0999", "October 10, 999"}, // the year loses its leading zero
                        {"02-29-2024", "February 29, 2024"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.date);
        EXPECT_EQ(core::LongDateStamp(At(row.date, "00:00:00")), row.expected);
    }
}

TEST(InsertTimeDateTest, ReplacesTheSelectionWithTheStamp)
{
    core::MemoryEditBuffer document("ab--cd");
    int changes = 0;
    document.SetChangeHandler([&changes] { ++changes; });
    document.SetSelStart(2);
    document.SetSelLength(2);
    // Stamp 3 is the short time, here "0:01 PM". Its seven characters replace the two selected
    // dashes, so the caret lands at 2 + 7 = 9.
    core::InsertTimeDate(3, &document, At("05-01-2000", "12:01:00"));
    EXPECT_EQ(document.Text(), "ab0:01 PMcd");
    EXPECT_EQ(document.SelStart(), 9u);
    // Removing the selection and inserting the stamp count as one change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(document.FocusRequests(), 0);
    core::InsertTimeDate(3, nullptr, At("05-01-2000", "12:01:00")); // no active document
}

} // namespace
