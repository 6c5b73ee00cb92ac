/*
 * Checks a name by ASCII rules alone, whatever the locale: "ad_1" passes; "1ad", "_ad" and a
 * 41-character name fail.
 */
#include "platform/device/app_analytics.h"

namespace mu {

bool IsValidAnalyticsName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

}  // namespace mu
