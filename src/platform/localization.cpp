/*
 * Picks the player's language and turns English keys into that language's phrases. A locale string
 * or environment variable is mapped to a language name; SetLanguage then loads that language's
 * file into a map, which Get and Has read. Before the first load, or after a failed one, the map
 * is empty and lookups give back their keys. Warnings already given are remembered, so switching
 * back and forth does not repeat them.
 */
#include "platform/localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/config.h"
#include "platform/json_file.h"
#include "platform/log.h"

namespace mu {

namespace {

constexpr std::string_view kTag = "Localization";

// ISO 639-1 code of each language, in kLanguages order.
constexpr std::array<std::string_view, 11> kCodes = {"en", "zh", "es", "de", "ko", "fr",
                                                     "ru", "ja", "it", "tr", "pt"};

}  // namespace

Localization::Localization(std::string dataDir_) : dataDir(std::move(dataDir_)) {}

bool Localization::IsLanguage(std::string_view name) {
  return std::find(kLanguages.begin(), kLanguages.end(), name) != kLanguages.end();
}

std::string Localization::LanguageFromSystem(std::string_view localeName) {
  // The language code is what comes before the territory, encoding or modifier:
  // "pt_BR.UTF-8@euro" -> "pt"; "zh-Hans" -> "zh".
  const size_t end = localeName.find_first_of("_-.@");
  std::string code(localeName.substr(0, end));
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  // The position in kCodes indexes kLanguages, so both must keep the same order: "de-AT" is cut to
  // "de", index 3, "German".
  for (size_t i = 0; i < kCodes.size(); ++i) {
    if (code == kCodes[i]) return std::string(kLanguages[i]);
  }
  return std::string(kDefaultLanguage);
}

std::string Localization::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // An empty variable counts as unset. The first non-empty one decides even when its code is
    // unknown: LC_ALL=C gives English whatever LANG says.
    if (value && *value) return LanguageFromSystem(value);
  }
  return std::string(kDefaultLanguage);
}

int Localization::CurrentLanguageIndex() const {
  auto it = std::find(kLanguages.begin(), kLanguages.end(), currentLanguage_);
  return it == kLanguages.end() ? 0 : static_cast<int>(it - kLanguages.begin());
}

std::string Localization::LanguageFile(std::string_view language) const {
  return DataPath(dataDir, "lang/" + std::string(language) + ".json");
}

bool Localization::SetLanguage(std::string_view name) {
  // Copied first, because Load passes a view of currentLanguage_, which is assigned below.
  std::string language(name);
  if (!IsLanguage(language)) {
    if (warned_.insert("language:" + language).second) {
      LogWarn(kTag, "unknown language \"{}\", using {}", language, kDefaultLanguage);
    }
    language = std::string(kDefaultLanguage);
  }
  currentLanguage_ = language;
  // Cleared before the file check, so a missing file shows the keys and not the previous
  // language's phrases.
  phrases_.clear();
  error_.clear();

  const std::string path = LanguageFile(language);
  std::error_code ec;
  // With an error code exists does not throw; a path that cannot be examined is treated as
  // missing.
  if (!std::filesystem::exists(path, ec)) {
    // Not fatal: the English keys are readable text.
    if (warned_.insert("file:" + path).second) {
      LogWarn(kTag, "no phrase file {} for {}, showing the English keys", path, language);
    }
    return true;
  }
  std::optional<nlohmann::ordered_json> doc = ReadJsonFile(path, &error_);
  if (doc && !doc->is_object()) error_ = path + ": expected an object of \"key\": \"phrase\" pairs, found " + DescribeJson(*doc);
  if (doc && doc->is_object()) {
    for (auto it = doc->begin(); it != doc->end(); ++it) {
      if (!it.value().is_string()) {
        error_ = path + ": " + it.key() + ": expected a string, found " + DescribeJson(it.value());
        break;
      }
      phrases_.emplace(it.key(), it.value().get<std::string>());
    }
  }
  // One bad entry also discards the phrases read before it, so a language is never left half
  // loaded.
  if (!error_.empty()) {
    phrases_.clear();
    LogError(kTag, "{}", error_);
    return false;
  }
  return true;
}

std::string Localization::Get(std::string_view key) const {
  auto it = phrases_.find(std::string(key));
  return it == phrases_.end() ? std::string(key) : it->second;
}

bool Localization::Has(std::string_view key) const { return phrases_.count(std::string(key)) > 0; }

// Works in a single pass over the pattern, so braces inside an inserted argument are not expanded
// again.
std::string Localization::FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // Doubled braces are handled before placeholders, so "{{0}}" gives the literal text "{0}".
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out.push_back(c);  // "{{" or "}}"
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t j = i + 1;
      size_t index = 0;
      // At most six digits are read, which keeps index from overflowing; a seventh makes the test
      // below fail and the text stays.
      while (j < pattern.size() && j - i <= 6 && pattern[j] >= '0' && pattern[j] <= '9') {
        index = index * 10 + static_cast<size_t>(pattern[j] - '0');
        ++j;
      }
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
        out += args[index];
        i = j + 1;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace mu
