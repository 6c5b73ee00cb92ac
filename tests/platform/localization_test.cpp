/*
 * Checks how phrases are looked up, how bad language files are reported and how placeholders are
 * filled in. The fixture writes small JSON files into a temporary directory and collects warnings
 * and errors through a log sink, so a test can load a language and then count what was logged. The
 * later tests need no fixture: they call the static helpers directly or walk the real language
 * files against the English one.
 */
#include "platform/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/log.h"
#include "support/test_world.h"

namespace mu {
namespace {

// The log sink is global and captures this fixture, so the destructor has to remove it before the
// vectors it writes to are gone.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // An ofstream does not create directories, so without this WriteLanguage would silently write
    // nothing.
    std::filesystem::create_directories(dir.path() / "lang");
    SetLogSink([this](LogLevel level, std::string_view, std::string_view text) {
      if (level == LogLevel::Warn) warnings.emplace_back(text);
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    SetLogQuiet(true);
  }
  ~LocalizationTest() override {
    SetLogSink({});
    SetLogQuiet(false);
  }
  void WriteLanguage(const std::string& language, const std::string& json) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before a test loads it.
    std::ofstream(dir.path() / "lang" / (language + ".json")) << json;
  }

  mu::testing::TempDir dir;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
};

TEST_F(LocalizationTest, PhraseInCurrentLanguageOrTheKey) {
  WriteLanguage("German", R"({"PLAY": "SPIELEN", "Day {0}": "Tag {0}"})");
  Localization loc(dir.str());
  EXPECT_EQ(loc.CurrentLanguage(), "English");
  ASSERT_TRUE(loc.SetLanguage("German"));
  EXPECT_EQ(loc.CurrentLanguage(), "German");
  EXPECT_EQ(loc.CurrentLanguageIndex(), 3);
  EXPECT_EQ(loc.Get("PLAY"), "SPIELEN");
  EXPECT_TRUE(loc.Has("PLAY"));
  EXPECT_EQ(loc.Get("FREE SPIN"), "FREE SPIN");  // untranslated: the key
  EXPECT_FALSE(loc.Has("FREE SPIN"));
  // The key is translated first and filled afterwards: "Day {0}" becomes "Tag {0}", then "Tag 3".
  // Without a translation, as on the next line, the key itself serves as the pattern.
  EXPECT_EQ(loc.Format("Day {0}", 3), "Tag 3");
  EXPECT_EQ(loc.Format("Killed : {0}", "Bob"), "Killed : Bob");
  // Switching away drops the old phrases.
  ASSERT_TRUE(loc.SetLanguage("English"));
  EXPECT_EQ(loc.Get("PLAY"), "PLAY");
}

// Falling back counts as success, so SetLanguage returns true. The warning is given once per
// unknown name: two calls with "Klingon" and one with "german" make two warnings.
TEST_F(LocalizationTest, UnknownLanguageFallsBackToEnglishWarningOnce) {
  WriteLanguage("English", R"({"PLAY": "PLAY"})");
  Localization loc(dir.str());
  EXPECT_TRUE(loc.SetLanguage("Klingon"));
  EXPECT_EQ(loc.CurrentLanguage(), "English");
  // Get would return "PLAY" even with nothing loaded; Has proves that the English file was really
  // read.
  EXPECT_TRUE(loc.Has("PLAY"));
  EXPECT_TRUE(loc.SetLanguage("Klingon"));
  EXPECT_TRUE(loc.SetLanguage("german"));  // names are exact
  EXPECT_EQ(loc.CurrentLanguage(), "English");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Klingon"), std::string::npos);
  EXPECT_NE(warnings[1].find("german"), std::string::npos);
}

// A known language without a file stays selected and is only a warning, whereas an unknown name
// switches to English and a malformed file is an error.
TEST_F(LocalizationTest, MissingFileWarnsOnceAndShowsKeys) {
  Localization loc(dir.str());
  EXPECT_TRUE(loc.SetLanguage("Korean"));
  EXPECT_TRUE(loc.SetLanguage("Korean"));
  EXPECT_EQ(loc.CurrentLanguage(), "Korean");
  EXPECT_EQ(loc.Get("SHOP"), "SHOP");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Korean.json"), std::string::npos) << warnings[0];
  EXPECT_TRUE(errors.empty());
}

TEST_F(LocalizationTest, MalformedFileIsAnErrorNamingFileAndPosition) {
  // The colon is missing on the third line, which is the line number the error must carry.
  WriteLanguage("French", "{\n  \"PLAY\": \"JOUER\",\n  \"SHOP\" \"BOUTIQUE\"\n}\n");
  Localization loc(dir.str());
  EXPECT_FALSE(loc.SetLanguage("French"));
  const std::string file = loc.LanguageFile("French");
  // rfind with position 0 matches only at the start, so this tests that the message begins with
  // the file and line.
  EXPECT_EQ(loc.error().rfind(file + ":3:", 0), 0u) << loc.error();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], loc.error());
  EXPECT_EQ(loc.Get("PLAY"), "PLAY");  // nothing half-loaded

  // Valid JSON of the wrong shape is reported by key and not by line.
  WriteLanguage("Italian", R"({"PLAY": 5})");
  EXPECT_FALSE(loc.SetLanguage("Italian"));
  EXPECT_NE(loc.error().find("Italian.json: PLAY: expected a string, found 5"), std::string::npos) << loc.error();
  WriteLanguage("Spanish", R"(["JUGAR"])");
  EXPECT_FALSE(loc.SetLanguage("Spanish"));
  EXPECT_NE(loc.error().find("Spanish.json: expected an object"), std::string::npos) << loc.error();

  // A good load clears the error.
  WriteLanguage("Spanish", R"({"PLAY": "JUGAR"})");
  // Loading Spanish again after its failure must read the corrected file, so a failed load may not
  // be remembered as final.
  EXPECT_TRUE(loc.SetLanguage("Spanish"));
  EXPECT_EQ(loc.error(), "");
  EXPECT_EQ(loc.Get("PLAY"), "JUGAR");
}

// The pattern is scanned once. Doubled braces yield literal ones, an index may have several digits
// ({10} is the eleventh argument), and anything that is not a complete placeholder with an
// argument stays as written.
TEST(LocalizationFormatTest, PlaceholdersTable) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {"Killed : {0}", {"Bob"}, "Killed : Bob"},
      {"{0} - {1} Player", {"BLUE", "4"}, "BLUE - 4 Player"},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0} and {0}", {"x"}, "x and x"},
      {"Day {0} of {1}", {"2"}, "Day 2 of {1}"},  // missing argument stays
      {"no args {0}", {}, "no args {0}"},
      {"{{0}} is literal", {"x"}, "{0} is literal"},
      {"{x} {} {0", {"a"}, "{x} {} {0"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"{0}", {"{1}"}, "{1}"},  // arguments are not scanned again
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::FillPlaceholders(c.pattern, c.args), c.out) << c.pattern;
  // No language is set and the data directory is empty, so the key is used as the pattern.
  Localization loc("");
  EXPECT_EQ(loc.Format("Alive Players : {0}", 12), "Alive Players : 12");
  EXPECT_EQ(loc.Format("{0} - {1} Player", std::string("RED"), 3), "RED - 3 Player");
}

// Only the language code in front of the region, encoding or modifier counts, in either letter
// case. It must match as a whole, so "dee_DE" is not German, and codes without a shipped language
// give English.
TEST(LocalizationSystemTest, LocaleNamesMapToTheElevenLanguages) {
  struct Case {
    const char* locale;
    const char* language;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "German"}, {"pt_BR", "Portuguese"}, {"pt_PT.UTF-8", "Portuguese"},
      {"zh_CN.UTF-8", "Chinese"}, {"zh-Hant", "Chinese"},  {"es_MX", "Spanish"},
      {"ko_KR.eucKR", "Korean"},  {"fr_CA", "French"},     {"ru_RU.KOI8-R", "Russian"},
      {"ja_JP.UTF-8", "Japanese"}, {"it_IT@euro", "Italian"}, {"tr_TR", "Turkish"},
      {"en_US.UTF-8", "English"}, {"EN_gb", "English"},    {"DE", "German"},
      {"C", "English"},           {"POSIX", "English"},    {"", "English"},
      {"nl_NL.UTF-8", "English"}, {"dee_DE", "English"},   {"C.UTF-8", "English"},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::LanguageFromSystem(c.locale), c.language) << c.locale;
  // The result depends on the machine, so the test only asks for one of the known languages.
  EXPECT_TRUE(Localization::IsLanguage(Localization::LanguageFromEnvironment()));
}

// Placeholders of a phrase, as a set: "{1} of {0}" -> {"{0}", "{1}"}.
std::set<std::string> Placeholders(const std::string& text) {
  // A set, because a translation may reorder or repeat its placeholders.
  std::set<std::string> out;
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    size_t close = open + 1;
    while (close < text.size() && text[close] >= '0' && text[close] <= '9') ++close;
    // At least one digit and a closing brace are required, so "{}" and "{0" are skipped. For
    // "{10}" at position 0, `close` stops at 3 and four characters are taken.
    if (close > open + 1 && close < text.size() && text[close] == '}') out.insert(text.substr(open, close - open + 1));
  }
  return out;
}

TEST(LocalizationDataTest, ShippedLanguagesCoverEnglishKeysWithTheSamePlaceholders) {
  ConfigReader english = ConfigReader::Load(DataPath(DefaultDataDir(), "lang/English.json"));
  const std::vector<std::string> keys = english.Keys();
  ASSERT_TRUE(english.ok()) << english.error();
  // Keeps the loop below from passing on a nearly empty English file.
  ASSERT_GE(keys.size(), 30u);
  for (std::string_view language : Localization::kLanguages) {
    SCOPED_TRACE(std::string(language));
    Localization loc(DefaultDataDir());
    ASSERT_TRUE(loc.SetLanguage(language)) << loc.error();
    // Read directly, because Localization hides gaps by returning the key. Equal counts here,
    // together with every English key being found below, leave no room for extra keys.
    ConfigReader file = ConfigReader::Load(loc.LanguageFile(language));
    EXPECT_EQ(file.Keys().size(), keys.size());  // no stray keys
    for (const std::string& key : keys) {
      // A missing file also lets SetLanguage succeed, so this is the check that catches one.
      ASSERT_TRUE(loc.Has(key)) << key;
      const std::string phrase = loc.Get(key);
      EXPECT_FALSE(phrase.empty()) << key;
      EXPECT_EQ(Placeholders(phrase), Placeholders(key)) << key << " -> " << phrase;
      if (language == "English") {
        EXPECT_EQ(phrase, key);
      }
    }
  }
  Localization german(DefaultDataDir());
  ASSERT_TRUE(german.SetLanguage("German"));
  EXPECT_EQ(german.Format("Day {0}", 4), "Tag 4");
  EXPECT_EQ(german.Get("FREE SPIN"), "GRATIS-DREHUNG");
}

}  // namespace
}  // namespace mu
