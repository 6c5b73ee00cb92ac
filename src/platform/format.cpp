/*
 * Turns numbers, dates and durations into text, and reads one fixed date form back. Date
 * arithmetic goes through a single number: ToSerialSeconds flattens the fields into seconds,
 * callers add or subtract there, and FromSerialSeconds rebuilds the fields, clamping at both ends
 * of the calendar. Formatting and parsing work on the fields directly, with IsValidDate as the
 * last gate for parsed text. The number texts share GroupDigits, which expects bare digits and
 * gets the sign separately. Apart from reading the clock in DateTime::Now, results depend on the
 * arguments alone.
 */
#include "platform/format.h"

#include "platform/device/device_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace mu {

namespace {

// Clamps a double into the int range; NaN becomes 0 so a bad value never turns into garbage.
int ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  // Compare before casting: converting a double outside the int range is undefined behaviour. Both
  // int limits are exact as doubles.
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Inserts '.' between groups of three in a string of plain digits.
std::string GroupDigits(std::string_view digits, bool negative) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // n - i digits are still to come, so a dot goes in wherever that count is a multiple of three:
    // for "12345" at i = 2, giving "12.345". The i > 0 test prevents a leading dot for lengths
    // such as 3 or 6.
    if (i > 0 && (n - i) % 3 == 0) out.push_back('.');
    out.push_back(digits[i]);
  }
  return out;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12, as it indexes the table unchecked.
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe
  // 135080; 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The date of a day count since 1970-01-01 (inverse of DaysFromCivil).
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative z, which keeps doe in
  // 0..146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March = 0, so 10 and 11 are January and February; the next line moves
  // those two into the following calendar year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// This is -719162; subtracting it from a day count makes 1/1/0001 day 0.
constexpr long long kEpochDays = DaysFromCivil(1, 1, 1);
constexpr long long kSecondsPerDay = 86400;

// Reads minDigits..maxDigits decimal digits at `pos`; a longer run of digits fails.
bool ReadNumber(std::string_view s, size_t& pos, int minDigits, int maxDigits, int& out) {
  // On failure `out` keeps its old value, but `pos` may already have moved, so a caller has to
  // give up rather than retry from there.
  int count = 0;
  int value = 0;
  while (pos < s.size() && count < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++count;
  }
  if (count < minDigits) return false;
  // A further digit means the field is longer than the form allows.
  if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') return false;
  out = value;
  return true;
}

bool Expect(std::string_view s, size_t& pos, std::string_view literal) {
  // substr shortens the piece at the end of the text, so a cut-off input simply fails to match. It
  // throws if pos is past the end, which cannot happen here because pos only moves over characters
  // that were matched.
  if (s.substr(pos, literal.size()) != literal) return false;
  pos += literal.size();
  return true;
}

}  // namespace

int RoundHalfToEven(double value) {
  if (std::isnan(value)) return 0;
  if (std::isinf(value)) return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  const double lower = std::floor(value);
  const double diff = value - lower;  // exact for every double, in [0, 1)
  double rounded = lower;
  if (diff > 0.5) {
    rounded = lower + 1;
  } else if (diff == 0.5) {
    // lower is the floor, also for negatives: -2.5 has lower -3, which is odd, so the result is
    // -2. fmod gives -1 for negative odd numbers, hence the comparison with 0 rather than 1.
    rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  }
  return ClampToInt(rounded);
}

// Widening a float to double is exact, so a half stays exactly a half.
int RoundHalfToEven(float value) { return RoundHalfToEven(static_cast<double>(value)); }

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  return ClampToInt(std::trunc(value));
}

std::string FormatN0Unsigned(unsigned long long magnitude, bool negative) {
  const std::string digits = std::to_string(magnitude);
  // Zero never carries a sign, whatever the caller passes.
  return GroupDigits(digits, negative && magnitude != 0);
}

std::string FormatN0(long long value) {
  // The magnitude of LLONG_MIN does not fit a long long, so negate in unsigned arithmetic.
  const bool negative = value < 0;
  const unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return FormatN0Unsigned(magnitude, negative);
}

std::string FormatN0(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "\u221E" : "-\u221E";
  const double rounded = std::round(value);  // halves away from zero
  // Catches negative zero too: -0.4 rounds to -0.0, which compares equal to 0.
  if (rounded == 0) return "0";
  // %.0f of an integral double prints its exact digits, also beyond the long long range.
  char buf[400];
  // The largest finite double has 309 digits, so the buffer is big enough. fabs keeps the minus
  // out of the text, where GroupDigits would count it as a digit.
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(rounded));
  return GroupDigits(buf, rounded < 0);
}

DateTime DateTime::Now() {
  const double seconds = DeviceClock::instance ? DeviceClock::instance->Now() : SystemWallClock();
  // floor, because a plain cast would move a fractional time before 1970 forward to the next
  // second.
  const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
  std::tm local{};
  localtime_r(&t, &local);
  DateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  return d;
}

bool IsValidDate(const DateTime& d) {
  // The month is checked before DaysInMonth uses it as an index.
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12) return false;
  if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return false;
  return d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

std::string FormatDateEnUS(const DateTime& d) {
  // Hours 0 and 12 both show as 12; 21 shows as 9, with PM chosen from the 24-hour value.
  const int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", d.month, d.day, d.year, hour12, d.minute,
                d.second, d.hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<DateTime> ParseDateEnUS(std::string_view s) {
  DateTime d;
  int hour12 = 0;
  size_t pos = 0;
  // Each step starts where the last one left pos, so the order of these lines is the order of the
  // text.
  if (!ReadNumber(s, pos, 1, 2, d.month) || !Expect(s, pos, "/")) return std::nullopt;
  if (!ReadNumber(s, pos, 1, 2, d.day) || !Expect(s, pos, "/")) return std::nullopt;
  if (!ReadNumber(s, pos, 4, 4, d.year) || !Expect(s, pos, " ")) return std::nullopt;
  if (!ReadNumber(s, pos, 1, 2, hour12) || !Expect(s, pos, ":")) return std::nullopt;
  if (!ReadNumber(s, pos, 2, 2, d.minute) || !Expect(s, pos, ":")) return std::nullopt;
  if (!ReadNumber(s, pos, 2, 2, d.second) || !Expect(s, pos, " ")) return std::nullopt;
  bool pm = false;
  if (Expect(s, pos, "PM")) {
    pm = true;
  } else if (!Expect(s, pos, "AM")) {
    return std::nullopt;
  }
  // The hour range has to be tested before the conversion below, whose remainder would quietly
  // turn 13 into 1.
  if (pos != s.size() || hour12 < 1 || hour12 > 12) return std::nullopt;
  // 12 AM becomes 0, 12 PM becomes 12 and 9 PM becomes 21.
  d.hour = hour12 % 12 + (pm ? 12 : 0);
  if (!IsValidDate(d)) return std::nullopt;
  return d;
}

long long ToSerialSeconds(const DateTime& d) {
  const long long days = DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) - kEpochDays;
  return days * kSecondsPerDay + d.hour * 3600LL + d.minute * 60LL + d.second;
}

DateTime FromSerialSeconds(long long seconds) {
  static const long long kMax = ToSerialSeconds(DateTime::MaxValue());
  // Past this point seconds is positive, so the division and remainders below need no care for
  // negatives. 90061 splits into day 1 and rest 3661, which is 1/2/0001 01:01:01.
  if (seconds <= 0) return DateTime::MinValue();
  if (seconds >= kMax) return DateTime::MaxValue();
  DateTime d;
  CivilFromDays(seconds / kSecondsPerDay + kEpochDays, d.year, d.month, d.day);
  const long long rest = seconds % kSecondsPerDay;
  d.hour = static_cast<int>(rest / 3600);
  d.minute = static_cast<int>(rest / 60 % 60);
  d.second = static_cast<int>(rest % 60);
  return d;
}

DateTime AddSeconds(const DateTime& date, long long seconds) {
  const long long base = ToSerialSeconds(date);
  // Far beyond the calendar either way: clamp before the sum can overflow.
  constexpr long long kLimit = 1LL << 50;
  // The whole calendar spans about 3.2e11 seconds, far below 2^50, so a larger step leaves it from
  // any valid date.
  if (seconds > kLimit) return DateTime::MaxValue();
  if (seconds < -kLimit) return DateTime::MinValue();
  return FromSerialSeconds(base + seconds);
}

long long SecondsBetween(const DateTime& from, const DateTime& to) {
  return ToSerialSeconds(to) - ToSerialSeconds(from);
}

std::string FormatDuration(long long totalSeconds, int fields) {
  if (totalSeconds < 0) totalSeconds = 0;
  if (fields < 1) fields = 1;
  if (fields > 3) fields = 3;
  static constexpr long long kUnit[3] = {1, 60, 3600};
  std::string out;
  long long rest = totalSeconds;
  // With 3725 seconds and 2 fields, f = 1 yields 3725 / 60 = 62 and f = 0 yields 3725 % 60 = 5, so
  // "62:05". The %02lld pads short values but does not cut long ones.
  for (int f = fields - 1; f >= 0; --f) {
    // The largest field takes everything left; the others are the usual 0..59.
    const long long value = f == fields - 1 ? rest / kUnit[f] : rest / kUnit[f] % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", value);
    if (!out.empty()) out.push_back(':');
    out += buf;
  }
  return out;
}

}  // namespace mu
