#include "platform/device/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/parse_number.h"

namespace mu {

namespace {
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

const std::string* RemoteConfig::Find(const std::string& key) const {
  if (auto it = values_.find(key); it != values_.end()) return &it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return &it->second;
  return nullptr;
}

bool RemoteConfig::Has(const std::string& key) const { return Find(key) != nullptr; }

std::string RemoteConfig::GetString(const std::string& key, const std::string& fallback) const {
  const std::string* v = Find(key);
  return v ? *v : fallback;
}

int64_t RemoteConfig::GetInt(const std::string& key, int64_t fallback) const {
  const std::string* v = Find(key);
  if (!v) return fallback;
  const std::string t = Trimmed(*v);
  int64_t out = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  if (ec == std::errc() && p == t.data() + t.size() && !t.empty()) return out;
  // "200.0" from a JSON number written as a float still reads as an integer when it is whole.
  double d = 0;
  // Only a whole number inside the int64 range converts (1e300, inf or nan would not fit).
  if (ParseDouble(t, d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == std::floor(d))
    return static_cast<int64_t>(d);
  return fallback;
}

double RemoteConfig::GetDouble(const std::string& key, double fallback) const {
  const std::string* v = Find(key);
  if (!v) return fallback;
  const std::string t = Trimmed(*v);
  double out = 0;
  // "inf" and "nan" read as numbers but are no value a setting can use.
  return ParseDouble(t, out) && std::isfinite(out) ? out : fallback;
}

bool RemoteConfig::GetBool(const std::string& key, bool fallback) const {
  const std::string* v = Find(key);
  if (!v) return fallback;
  std::string t = Trimmed(*v);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return fallback;
}

void RemoteConfig::Activate(std::map<std::string, std::string> values) {
  values_ = std::move(values);
  fetched_ = true;
  if (onUpdated_) onUpdated_();
}

}  // namespace mu
