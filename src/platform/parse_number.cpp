#include "platform/parse_number.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace mu {

namespace {

// What from_chars' general format accepts: optional '-', then digits with at most one '.', and an
// optional exponent; or inf/infinity/nan. strtod would also take spaces, '+' and hex.
bool LooksDecimal(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  std::string_view rest = t.substr(i);
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
  };
  const std::string word = lower(rest);
  if (word == "inf" || word == "infinity" || word == "nan") return true;
  bool digits = false, dot = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && !dot) dot = true;
    else break;
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) expDigits = true;
    if (!expDigits) return false;
  }
  return i == t.size();
}

// strtod/strtof on a copy of the text, which must be consumed whole.
template <class T, class Convert>
bool ParseWhole(std::string_view text, T& out, Convert convert) {
  if (text.empty() || !LooksDecimal(text)) return false;
  std::string s(text);
  // The C functions follow the locale's decimal point; the game never changes LC_NUMERIC, but a
  // library might, so a one-character point other than '.' is swapped in.
  const char* point = std::localeconv()->decimal_point;
  if (point && point[0] && point[0] != '.' && !point[1]) {
    for (char& c : s)
      if (c == '.') c = point[0];
  }
  errno = 0;
  char* end = nullptr;
  const T v = convert(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  if (errno == ERANGE && std::isinf(v)) return false;  // out of range, as from_chars reports it
  out = v;
  return true;
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) { return ParseWhole(text, out, std::strtod); }

bool ParseFloat(std::string_view text, float& out) { return ParseWhole(text, out, std::strtof); }

}  // namespace mu
