#pragma once
// Number, date and duration texts the game shows or stores:
// - rounding helpers (halves to even, truncation toward zero),
// - amounts in the "N0" form of the German culture ("12.345"),
// - dates in the US general date-and-time form ("12/22/2026 9:05:07 PM"), whole seconds,
// - durations as two-digit fields joined by ':' ("01:02:05").
#include <compare>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace mu {

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
// NaN gives 0; values beyond the int range (and infinities) clamp to INT_MIN / INT_MAX.
int RoundHalfToEven(double value);
int RoundHalfToEven(float value);
// Cuts the fraction off toward zero (-1.7 -> -1), with the same NaN and range guards.
int TruncateToInt(double value);

// Whole number with '.' between groups of three digits: 12345 -> "12.345", -1234 -> "-1.234".
std::string FormatN0(long long value);
// A double rounded to a whole number, halves away from zero (2.5 -> "3", -2.5 -> "-3"), then
// grouped as above. A value that rounds to zero is "0" (never "-0"); NaN is "NaN", infinities
// are "∞" and "-∞".
std::string FormatN0(double value);
// Any other integer type (int, unsigned, int64_t...) without overload ambiguity.
std::string FormatN0Unsigned(unsigned long long magnitude, bool negative);
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, long long>)
std::string FormatN0(T value) {
  if constexpr (std::is_signed_v<T>) {
    return FormatN0(static_cast<long long>(value));
  } else {
    return FormatN0Unsigned(static_cast<unsigned long long>(value), false);
  }
}

// A local date and time to the whole second. Fields are 1-based for month and day; hour is 0..23.
// The default value is the earliest date the game knows: 1/1/0001 12:00:00 AM.
struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  constexpr auto operator<=>(const DateTime&) const = default;

  // The current local time of the device clock (DeviceClock::instance; the system clock without one).
  static DateTime Now();
  static constexpr DateTime MinValue() { return {1, 1, 1, 0, 0, 0}; }
  static constexpr DateTime MaxValue() { return {9999, 12, 31, 23, 59, 59}; }
};

// True when every field is in range (year 1..9999, a real day of that month, 24-hour clock).
bool IsValidDate(const DateTime& date);
// "M/d/yyyy h:mm:ss tt": month, day and hour without padding, year as four digits,
// 12-hour clock with AM/PM (midnight is 12 AM, noon 12 PM). Expects a valid date.
std::string FormatDateEnUS(const DateTime& date);
// Reads exactly the form FormatDateEnUS writes; anything else (including impossible dates such
// as 2/30/2026 or trailing text) gives nullopt.
std::optional<DateTime> ParseDateEnUS(std::string_view text);
// Seconds since 1/1/0001 00:00:00 on the proleptic Gregorian calendar (no time zones, no DST).
long long ToSerialSeconds(const DateTime& date);
// The inverse of ToSerialSeconds, clamped to MinValue..MaxValue.
DateTime FromSerialSeconds(long long seconds);
// `date` moved by `seconds` (may be negative), clamped to MinValue..MaxValue.
DateTime AddSeconds(const DateTime& date, long long seconds);
// Whole seconds from `from` to `to` (negative when `to` is earlier).
long long SecondsBetween(const DateTime& from, const DateTime& to);

// `fields` two-digit fields joined by ':' from the largest unit down: 3 = hours:minutes:seconds,
// 2 = minutes:seconds, 1 = seconds. The largest field keeps every digit it needs (360000 s is
// "100:00:00" with 3 fields, 3725 s is "62:05" with 2). Negative totals count as 0; `fields`
// outside 1..3 is clamped into it.
std::string FormatDuration(long long totalSeconds, int fields);
// FormatDuration(totalSeconds, 3): 3725 -> "01:02:05".
inline std::string FormatHMS(long long totalSeconds) { return FormatDuration(totalSeconds, 3); }
// FormatDuration(totalSeconds, 2): 65 -> "01:05".
inline std::string FormatMS(long long totalSeconds) { return FormatDuration(totalSeconds, 2); }

}  // namespace mu
