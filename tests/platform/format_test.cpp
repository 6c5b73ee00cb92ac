/*
 * Pins down the exact results of the number, date, duration and device-clock helpers, mostly
 * through tables of inputs and expected outputs. The date checks lean on each other: text is
 * formatted and parsed back, and serial seconds are compared with a calendar walked one day at a
 * time by separate field arithmetic. The clock tests at the end replace the time source through a
 * DeviceClock object, which DateTime::Now consults for as long as that object lives.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/device/device_clock.h"
#include "platform/device/device_services.h"
#include "support/test_world.h"

namespace mu {
namespace {

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and the sign changes nothing:
// -2.5 gives -2. The last two rows are ties at the edge of int: 2147483646.5 must stay on the even
// 2147483646, and -2147483647.5 must reach INT_MIN without leaving the range.
TEST(FormatTest, RoundHalfToEvenTable) {
  struct Case {
    double in;
    int out;
  };
  const Case cases[] = {
      {0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},     {-0.5, 0},       {-1.5, -2},  {-2.5, -2},
      {0.49, 0},  {0.51, 1},  {2.4999, 2}, {-2.51, -3},  {7.0, 7},        {-7.0, -7},  {1e9 + 0.5, 1000000000},
      {0.0, 0},   {-0.0, 0},  {2147483646.5, 2147483646}, {-2147483647.5, -2147483648},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfToEven(c.in), c.out) << c.in;
  // The float overload agrees on values floats hold exactly.
  EXPECT_EQ(RoundHalfToEven(2.5f), 2);
  EXPECT_EQ(RoundHalfToEven(-3.5f), -4);
  EXPECT_EQ(RoundHalfToEven(0.75f), 1);
}

// Converting a NaN or an out-of-range double to int is undefined behaviour in C++, so both helpers
// must settle such input before the cast: NaN becomes 0 and values too large either way stop at
// INT_MAX or INT_MIN.
TEST(FormatTest, RoundingAndTruncationGuardBadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundHalfToEven(nan), 0);
  EXPECT_EQ(RoundHalfToEven(inf), INT_MAX);
  EXPECT_EQ(RoundHalfToEven(-inf), INT_MIN);
  EXPECT_EQ(RoundHalfToEven(1e12), INT_MAX);
  EXPECT_EQ(RoundHalfToEven(-1e12), INT_MIN);
  EXPECT_EQ(RoundHalfToEven(std::numeric_limits<float>::quiet_NaN()), 0);

  EXPECT_EQ(TruncateToInt(-1.7), -1);
  EXPECT_EQ(TruncateToInt(1.7), 1);
  EXPECT_EQ(TruncateToInt(-0.2), 0);
  // Larger than INT_MAX as a double, yet dropping the fraction gives exactly INT_MAX.
  EXPECT_EQ(TruncateToInt(2147483647.9), INT_MAX);
  EXPECT_EQ(TruncateToInt(nan), 0);
  EXPECT_EQ(TruncateToInt(inf), INT_MAX);
  EXPECT_EQ(TruncateToInt(-1e30), INT_MIN);
}

// The LLONG_MIN row matters because its magnitude does not fit in a long long, so plain negation
// before grouping would overflow.
TEST(FormatTest, N0GroupsThousandsWithDots) {
  struct Case {
    long long in;
    const char* out;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1.000"},
      {12345, "12.345"},
      {-1234, "-1.234"},
      {-999, "-999"},
      {100000, "100.000"},
      {1000000, "1.000.000"},
      {INT_MAX, "2.147.483.647"},
      {INT_MIN, "-2.147.483.648"},
      {LLONG_MIN, "-9.223.372.036.854.775.808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatN0(c.in), c.out) << c.in;
  // Other integer types pick the integer form, not the double one.
  EXPECT_EQ(FormatN0(12345), "12.345");
  EXPECT_EQ(FormatN0(int16_t{-32768}), "-32.768");
  // Narrowed to int this would print as -1; the next line makes the same check for a value above
  // the long long range.
  EXPECT_EQ(FormatN0(4294967295u), "4.294.967.295");
  EXPECT_EQ(FormatN0(std::numeric_limits<uint64_t>::max()), "18.446.744.073.709.551.615");
}

TEST(FormatTest, N0OfDoublesRoundsHalvesAwayFromZero) {
  struct Case {
    double in;
    const char* out;
  };
  const Case cases[] = {
      {2.5, "3"},        {-2.5, "-3"},          {0.5, "1"},      {1.5, "2"},
      {1234.5, "1.235"}, {1234.49, "1.234"},    {999.5, "1.000"}, {-0.4, "0"},
      {-0.0, "0"},       {12345.0, "12.345"},   {1e20, "100.000.000.000.000.000.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatN0(c.in), c.out) << c.in;
  EXPECT_EQ(FormatN0(2.5f), "3");
  EXPECT_EQ(FormatN0(std::numeric_limits<double>::quiet_NaN()), "NaN");
  // The escape is the infinity sign; non-finite values get a symbol or a word in place of grouped
  // digits.
  EXPECT_EQ(FormatN0(std::numeric_limits<double>::infinity()), "\u221E");
  EXPECT_EQ(FormatN0(-std::numeric_limits<double>::infinity()), "-\u221E");
}

// Month, day and hour are written without padding, minutes and seconds with two digits and the
// year with four, so year 987 becomes "0987". Hours 0 and 12 both print as 12, and only the AM/PM
// marker tells midnight from noon when the text is read back.
TEST(FormatTest, DateFormatAndParseTable) {
  struct Case {
    DateTime date;
    const char* text;
  };
  const Case cases[] = {
      {{2026, 12, 22, 21, 5, 7}, "12/22/2026 9:05:07 PM"},
      {{2027, 1, 3, 0, 0, 0}, "1/3/2027 12:00:00 AM"},     // midnight
      {{2027, 1, 3, 12, 0, 0}, "1/3/2027 12:00:00 PM"},    // noon
      {{2027, 1, 3, 0, 59, 59}, "1/3/2027 12:59:59 AM"},
      {{2027, 1, 3, 11, 59, 59}, "1/3/2027 11:59:59 AM"},
      {{2027, 1, 3, 13, 0, 1}, "1/3/2027 1:00:01 PM"},
      {{2024, 2, 29, 23, 59, 59}, "2/29/2024 11:59:59 PM"},  // leap day
      {{2000, 2, 29, 10, 10, 10}, "2/29/2000 10:10:10 AM"},  // leap century
      {{2025, 10, 31, 8, 30, 0}, "10/31/2025 8:30:00 AM"},
      {{9999, 12, 31, 23, 59, 59}, "12/31/9999 11:59:59 PM"},
      {{1, 1, 1, 0, 0, 0}, "1/1/0001 12:00:00 AM"},
      {{987, 6, 5, 4, 3, 2}, "6/5/0987 4:03:02 AM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateEnUS(c.date), c.text);
    std::optional<DateTime> parsed = ParseDateEnUS(c.text);
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.date) << c.text;
  }
  EXPECT_EQ(FormatDateEnUS(DateTime{}), "1/1/0001 12:00:00 AM");
}

// Each row departs from the written form or names a date or time that does not exist. The parser
// must return an empty optional and not normalise: 2/30/2024 may not roll over into March.
TEST(FormatTest, DateParseRejectsAnythingElse) {
  const char* rejects[] = {
      "",
      "junk",
      "12/22/2026",                    // no time
      "12/22/2026 9:05:07",            // no AM/PM
      "12/22/2026 9:05:07 PM junk",    // trailing text
      "12/22/2026 9:05:07 PM ",        // trailing space
      " 12/22/2026 9:05:07 PM",        // leading space
      "12/22/2026 9:05:07 pm",         // lower case marker
      "13/1/2026 1:00:00 AM",          // month 13
      "0/1/2026 1:00:00 AM",           // month 0
      "2/30/2024 1:00:00 AM",          // no such day
      "2/29/2027 1:00:00 AM",          // not a leap year
      "2/29/1900 1:00:00 AM",          // century, not a leap year
      "4/31/2026 1:00:00 AM",
      "1/0/2026 1:00:00 AM",
      "1/1/26 1:00:00 AM",             // two-digit year
      "1/1/20266 1:00:00 AM",          // five-digit year
      "1/1/0000 1:00:00 AM",           // year 0
      "1/1/2026 0:00:00 AM",           // hour 0 on a 12-hour clock
      "1/1/2026 13:00:00 PM",
      "1/1/2026 1:0:00 AM",            // one-digit minute
      "1/1/2026 1:00:60 AM",
      "1/1/2026 1:60:00 AM",
      "123/1/2026 1:00:00 AM",
      "1/1/2026 1:00:00 XM",
      "-1/1/2026 1:00:00 AM",
      "1/1/2026  1:00:00 AM",          // double space
  };
  // The quotes around the text make leading and trailing spaces visible in a failure message.
  for (const char* text : rejects) EXPECT_FALSE(ParseDateEnUS(text).has_value()) << '"' << text << '"';
}

// Next calendar day by plain field arithmetic, to check the day-count conversion against.
DateTime NextDay(DateTime d) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Centuries are leap years only when divisible by 400: 2000 has a 29 February, 1900 does not.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int len = d.month == 2 && leap ? 29 : kDays[d.month - 1];
  // The day is raised first and then checked, so 2/28/2027 becomes 29, exceeds 28 and turns into
  // 3/1. After 12/31/9999 this yields year 10000, which is what ends the caller's loop.
  if (++d.day > len) {
    d.day = 1;
    if (++d.month > 12) {
      d.month = 1;
      ++d.year;
    }
  }
  return d;
}

// The serial value counts seconds from 1/1/0001 midnight, so each day must add exactly 86400. The
// fixed time 13:07:09 adds 47229 and shows that the time of day survives the conversion both ways.
TEST(FormatTest, EveryDayFromYear1To9999RoundTrips) {
  DateTime d = DateTime::MinValue();
  d.hour = 13;
  d.minute = 7;
  d.second = 9;
  long long days = 0;
  while (d.year <= 9999) {
    // A fatal assertion, so one wrong day ends the walk and does not repeat the failure for
    // millions of later days.
    ASSERT_EQ(ToSerialSeconds(d), days * 86400 + 13 * 3600 + 7 * 60 + 9) << FormatDateEnUS(d);
    ASSERT_EQ(FromSerialSeconds(ToSerialSeconds(d)), d) << FormatDateEnUS(d);
    ++days;
    d = NextDay(d);
  }
  // 9999 years of 365 days make 3649635, and the 2424 leap days (2499 - 99 + 24) bring it to
  // 3652059.
  EXPECT_EQ(days, 3652059);  // days of the calendar 1/1/0001 .. 12/31/9999

  // Text round trips at random whole seconds over the whole range.
  std::mt19937_64 rng(7);
  // Both bounds are inclusive, so the very last second of the calendar can be drawn too.
  std::uniform_int_distribution<long long> pick(0, ToSerialSeconds(DateTime::MaxValue()));
  for (int i = 0; i < 20000; ++i) {
    const DateTime date = FromSerialSeconds(pick(rng));
    ASSERT_TRUE(IsValidDate(date));
    const std::optional<DateTime> back = ParseDateEnUS(FormatDateEnUS(date));
    ASSERT_TRUE(back.has_value()) << FormatDateEnUS(date);
    ASSERT_EQ(*back, date) << FormatDateEnUS(date);
  }
}

// The result is the second argument minus the first, so swapping them flips the sign.
TEST(FormatTest, SecondsBetweenAndAddSecondsAcrossBoundaries) {
  const DateTime newYearsEve{2026, 12, 31, 23, 59, 59};
  const DateTime newYear{2027, 1, 1, 0, 0, 0};
  EXPECT_EQ(SecondsBetween(newYearsEve, newYear), 1);
  EXPECT_EQ(SecondsBetween(newYear, newYearsEve), -1);
  EXPECT_EQ(AddSeconds(newYearsEve, 1), newYear);
  EXPECT_EQ(AddSeconds(newYear, -1), newYearsEve);

  // End of a leap February into March.
  EXPECT_EQ(SecondsBetween({2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}), 2 * 86400);
  // The same dates as above in a common year: one day apart, not two.
  EXPECT_EQ(SecondsBetween({2026, 2, 28, 12, 0, 0}, {2026, 3, 1, 12, 0, 0}), 86400);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(AddSeconds({2024, 2, 28, 23, 0, 0}, 3600), (DateTime{2024, 2, 29, 0, 0, 0}));
  // A month boundary with a time of day: 1/31 9 PM to 2/1 3 AM is six hours.
  EXPECT_EQ(SecondsBetween({2026, 1, 31, 21, 0, 0}, {2026, 2, 1, 3, 0, 0}), 6 * 3600);
  // Whole days of a 9-hour-old spin and a year-old claim.
  EXPECT_EQ(SecondsBetween(AddSeconds(newYear, -9 * 3600), newYear), 9 * 3600);
  EXPECT_EQ(SecondsBetween({2026, 1, 1, 0, 0, 0}, newYear) / 86400, 365);
  // The whole calendar, and the clamps at both ends.
  EXPECT_EQ(SecondsBetween(DateTime::MinValue(), DateTime::MaxValue()), 3652059LL * 86400 - 1);
  EXPECT_EQ(AddSeconds(DateTime::MinValue(), -1), DateTime::MinValue());
  EXPECT_EQ(AddSeconds(DateTime::MaxValue(), 1), DateTime::MaxValue());
  // Adding this to the date's own serial seconds would overflow a signed 64-bit integer, so the
  // clamp has to be decided without forming that sum.
  EXPECT_EQ(AddSeconds(newYear, std::numeric_limits<long long>::max()), DateTime::MaxValue());
  EXPECT_EQ(AddSeconds(newYear, std::numeric_limits<long long>::min()), DateTime::MinValue());
}

// In the first pair the earlier date has the larger month, day, hour, minute and second, so only
// comparing the year first gives the right order.
TEST(FormatTest, DatesCompareInTimeOrder) {
  const DateTime a{2026, 12, 31, 23, 59, 59};
  const DateTime b{2027, 1, 1, 0, 0, 0};
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_LT((DateTime{2027, 1, 1, 0, 0, 0}), (DateTime{2027, 1, 1, 0, 0, 1}));
  EXPECT_LT((DateTime{2027, 1, 9, 23, 0, 0}), (DateTime{2027, 1, 10, 0, 0, 0}));
  EXPECT_EQ(a, (DateTime{2026, 12, 31, 23, 59, 59}));
}

TEST(FormatTest, NowIsAValidLocalTimeThatRoundTrips) {
  const DateTime now = DateTime::Now();
  EXPECT_TRUE(IsValidDate(now));
  EXPECT_GE(now.year, 2024);
  // The text holds whole seconds, so the round trip is exact only if Now() carries nothing finer.
  const std::optional<DateTime> back = ParseDateEnUS(FormatDateEnUS(now));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, now);
}

// The field count picks the largest unit, which then absorbs the rest: 3725 seconds is 01:02:05
// with three fields and 62:05 with two. Counts outside 1 to 3 act like the nearest valid one,
// negative durations show as zero, and the leading field may grow past two digits.
TEST(FormatTest, DurationsTable) {
  struct Case {
    long long seconds;
    int fields;
    const char* out;
  };
  const Case cases[] = {
      {3725, 3, "01:02:05"}, {0, 3, "00:00:00"},       {59, 3, "00:00:59"},   {86399, 3, "23:59:59"},
      {360000, 3, "100:00:00"}, {-5, 3, "00:00:00"},    {65, 2, "01:05"},      {3725, 2, "62:05"},
      {0, 2, "00:00"},       {-100, 2, "00:00"},        {7, 1, "07"},          {125, 1, "125"},
      {3725, 0, "3725"},     {3725, 9, "01:02:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds, c.fields), c.out) << c.seconds << "/" << c.fields;
  EXPECT_EQ(FormatHMS(3725), "01:02:05");
  EXPECT_EQ(FormatMS(65), "01:05");
}

}  // namespace
}  // namespace mu

namespace mu {
namespace {

// The device clock: DateTime::Now reads it, and moving it moves every real-time rule.
TEST(DeviceClockTest, NowReadsTheDeviceClockAndItsOffset) {
  double fixed = 1798761600.0;  // a fixed instant, so the test does not race the system clock
  // The lambda captures by reference, so changing `fixed` later moves the clock's source.
  DeviceClock clock([&] { return fixed; });
  DateTime start = DateTime::Now();
  clock.MoveBy(25 * 3600.0);
  EXPECT_EQ(SecondsBetween(start, DateTime::Now()), 25 * 3600);
  EXPECT_DOUBLE_EQ(clock.Now(), fixed + 25 * 3600.0);
  // Assigning replaces the 25 hours added by MoveBy, so the clock is now one hour behind the start
  // and not 24 hours ahead.
  clock.offsetSeconds = -3600;
  EXPECT_EQ(SecondsBetween(start, DateTime::Now()), -3600);
  fixed += 10;  // the source ticks on
  EXPECT_EQ(SecondsBetween(start, DateTime::Now()), -3590);
  {
    // A newer clock wins while it lives; the older one comes back after it.
    DeviceClock other([&] { return fixed + 86400.0; });
    // The newer clock starts with no offset of its own: 10 seconds of ticking plus 86400, without
    // the older clock's -3600.
    EXPECT_EQ(SecondsBetween(start, DateTime::Now()), 86410);
  }
  EXPECT_EQ(SecondsBetween(start, DateTime::Now()), -3590);
}

TEST(DeviceClockTest, TheServicesStampTimesWithTheDeviceClock) {
  DeviceServicesOptions o;
  o.clock = [] { return 1798761600.0; };
  o.clockOffsetSeconds = 7200;
  // Declared before the services, so it is destroyed after them and the directory outlasts its
  // user.
  testing::TempDir dir;
  auto services = MakeLocalServices(dir.str(), o);
  ASSERT_TRUE(services->clock);
  EXPECT_DOUBLE_EQ(services->clock->Now(), 1798761600.0 + 7200);
  // The clock owned by the services must also be the one installed globally, or DateTime::Now
  // would read another time.
  EXPECT_EQ(DeviceClock::instance, services->clock.get());
}

}  // namespace
}  // namespace mu
