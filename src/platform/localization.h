#pragma once
// The phrases the player reads, in the current language.
//
// Every phrase is keyed by its English text ("Killed : {0}", "Day {0}", "FREE SPIN"); a phrase
// the current language lacks shows its key. Phrase files are data/lang/<Language>.json, each a flat
// object {"key": "phrase"}. A missing file only warns (the keys are shown); a malformed one is an
// error the start-up stops on (see error()).
#include <fmt/core.h>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mu {

class Localization {
 public:
  // The language names, in the order of the settings menu (English = 0 ... Portuguese = 10).
  static constexpr std::array<std::string_view, 11> kLanguages = {
      "English", "Chinese", "Spanish", "German", "Korean", "French",
      "Russian", "Japanese", "Italian", "Turkish", "Portuguese"};
  static constexpr std::string_view kDefaultLanguage = "English";
  // The profile key of the language the player chose in the settings (text; none: the system's).
  static constexpr const char* kChosenLanguageKey = "Language";
  // The flag picture of each language, in the same order (the renderer draws them).
  static constexpr std::array<std::string_view, 11> kLanguageFlags = {
      "FlagUK", "FlagChina", "FlagSpain", "FlagGermany", "FlagKorea", "FlagFrance",
      "FlagRussia", "FlagJapan", "FlagItaly", "FlagTurkey", "FlagPortugal"};

  // Phrase files are read from dataDir/lang/. Starts in English (not loaded until SetLanguage or
  // Load is called).
  explicit Localization(std::string dataDir);

  // True when `name` is one of the eleven language names (exact spelling).
  static bool IsLanguage(std::string_view name);
  // One of the eleven names for a system locale such as "de_DE.UTF-8", "pt_BR", "zh-Hans" or
  // "C": by its language code, English when none matches.
  static std::string LanguageFromSystem(std::string_view localeName);
  // The system locale from the environment (LC_ALL, then LC_MESSAGES, then LANG), mapped as above.
  static std::string LanguageFromEnvironment();

  // Switches to `name` and loads its phrases. An unknown name falls back to English (warned once
  // per name). Returns false only when the phrase file is malformed; the language is still set
  // and shows keys, and error() names the file and position.
  bool SetLanguage(std::string_view name);
  // Loads the current language's phrases again (same result rules as SetLanguage).
  bool Load() { return SetLanguage(currentLanguage_); }
  // The current language name, always one of the eleven.
  const std::string& CurrentLanguage() const { return currentLanguage_; }
  // Index of the current language in kLanguages.
  int CurrentLanguageIndex() const;

  // The phrase of `key` in the current language, or the key itself when it has none.
  std::string Get(std::string_view key) const;
  // True when the current language has a phrase for `key`.
  bool Has(std::string_view key) const;
  // Get(key) with {0}, {1}... replaced by the arguments (numbers, texts...).
  template <typename... A>
  std::string Format(std::string_view key, const A&... args) const {
    return FillPlaceholders(Get(key), std::vector<std::string>{fmt::format("{}", args)...});
  }

  // Replaces {0}, {1}... in `pattern` by args[0], args[1]...; a placeholder without an argument
  // stays as written; "{{" and "}}" stand for single braces.
  static std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

  // The error line of the last failed load, empty after a good one.
  const std::string& error() const { return error_; }
  // The file the current language is read from.
  std::string LanguageFile(std::string_view language) const;

  std::string dataDir;

 private:
  std::string currentLanguage_{kDefaultLanguage};
  std::unordered_map<std::string, std::string> phrases_;
  std::unordered_set<std::string> warned_;  // unknown names and missing files already warned about
  std::string error_;
};

}  // namespace mu
