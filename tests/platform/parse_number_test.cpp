// ParseDouble / ParseFloat read what std::from_chars reads (the whole text) and refuse the rest.
#include "platform/parse_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace mu {
namespace {

// The whole text must be a number: a leading space, a plus sign, a hex prefix or an unfinished
// exponent refuses it, and so does 1e400, which no double can hold.
TEST(ParseNumber, ReadsWholeDecimalTextsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"200", true, 200},       {"200.0", true, 200},     {"-1.5", true, -1.5},  {".5", true, 0.5},
      {"5.", true, 5},          {"1e3", true, 1000},      {"2.5E-2", true, 0.025}, {"0", true, 0},
      {"", false, 0},           {" 1", false, 0},         {"1 ", false, 0},      {"+1", false, 0},
      {"1,5", false, 0},        {"0x10", false, 0},       {"1e", false, 0},      {"abc", false, 0},
      {"1.2.3", false, 0},      {"-", false, 0},          {".", false, 0},       {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    // A marker that no row expects as a result, so a write during a refused parse is noticed.
    double d = -7;
    EXPECT_EQ(ParseDouble(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(d, c.value) << c.text;
    } else {
      EXPECT_EQ(d, -7) << "a refused text leaves the value alone: " << c.text;
    }
    float f = -7;
    EXPECT_EQ(ParseFloat(c.text, f), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(f, static_cast<float>(c.value)) << c.text;
    }
  }
  float f = 0;
  // 1e39 fits a double but exceeds the largest float, about 3.4e38, so ParseFloat must check its
  // own range.
  EXPECT_FALSE(ParseFloat("1e39", f)) << "beyond float's range";
  double inf = 0, nan = 0;
  EXPECT_TRUE(ParseDouble("inf", inf));
  EXPECT_TRUE(std::isinf(inf));
  EXPECT_TRUE(ParseDouble("nan", nan));
  EXPECT_TRUE(std::isnan(nan));
}

TEST(ParseNumber, ReadsThePointWhateverTheLocale) {
  // A locale with a decimal comma, when the machine has one; '.' must still be the point.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE")) {
    GTEST_SKIP() << "no German locale on this machine";
  }
  double d = 0;
  // A parser that followed the locale would take the comma as its decimal mark and stop after the
  // 2.
  const bool ok = ParseDouble("2.25", d);
  // The locale is process-wide, so it is restored before the checks and cannot leak into other
  // tests.
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(d, 2.25);
}

}  // namespace
}  // namespace mu
