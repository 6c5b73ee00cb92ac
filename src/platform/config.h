#pragma once
// Validated reading of the JSON data files (scene configuration, catalogue, quests, leagues...).
//
//   ConfigReader r = ConfigReader::Load(DataPath(dataDir, "scene.json"));
//   float width = r.Float("arena.width", {.min = 1});
//   int players = r.Int("playerCount", {.min = 8});
//   std::vector<float> xp = r.FloatArray("levelXPValues", {.minSize = 30});
//   for (ConfigReader stage : r.Array("safeAreaStages")) stage.Float("time", {.min = 0});
//   if (!r.ok()) { LogError("Config", "{}", r.error()); return false; }
//
// The reader keeps the FIRST problem it meets (missing file, malformed JSON with line and
// column, a missing key, a value of the wrong kind or out of range) as one line naming the file,
// the key path and what was expected, and returns defaults from then on, so a loader reads
// everything and checks ok() once. Sub-readers of nested objects share that error.
// No exceptions leave this API.
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace mu {

// "dataDir/relative" (normalised). An empty dataDir gives `relative` unchanged.
std::string DataPath(const std::string& dataDir, const std::string& relative);
// The data folder shipped with the build (MUNCHORA_DATA_DIR).
std::string DefaultDataDir();

// Limits on a number; both ends inclusive, unset means no limit.
struct NumberRule {
  std::optional<double> min{};
  std::optional<double> max{};
};

// Limits on an array: its length and (for number arrays) each element.
struct ArrayRule {
  size_t minSize = 0;
  size_t maxSize = std::numeric_limits<size_t>::max();
  std::optional<double> min{};  // each element >= min
  std::optional<double> max{};  // each element <= max
};

// Limits on a text.
struct StringRule {
  bool nonEmpty = false;
};

class ConfigReader {
 public:
  // An empty reader with no file and no error; every read reports "missing".
  ConfigReader();
  // Reads and parses the file; a missing file or malformed JSON is recorded as the error.
  static ConfigReader Load(const std::string& path);
  // Parses JSON text; `name` stands for the file in error lines (tests, remote values).
  static ConfigReader FromText(std::string_view text, const std::string& name);

  // No error so far.
  bool ok() const;
  // The first error line, "<file>: <key path>: <what was wrong>"; empty while ok().
  const std::string& error() const;
  // The file name used in error lines.
  const std::string& file() const;
  // Where this reader sits in the file, e.g. "safeAreaStages[2]" (empty at the top).
  const std::string& path() const { return prefix_; }

  // True when the key path exists (any value, also null). Never an error.
  bool Has(std::string_view path) const;
  // Names of the members of the object at `path` (this reader's own object when empty), in
  // file order; not an object -> error and an empty list.
  std::vector<std::string> Keys(std::string_view path = {});

  // Numbers. Int needs a whole number within the int range.
  float Float(std::string_view path, NumberRule rule = {}, float fallback = 0);
  double Double(std::string_view path, NumberRule rule = {}, double fallback = 0);
  int Int(std::string_view path, NumberRule rule = {}, int fallback = 0);
  long long Int64(std::string_view path, NumberRule rule = {}, long long fallback = 0);
  bool Bool(std::string_view path, bool fallback = false);
  std::string String(std::string_view path, StringRule rule = {}, std::string fallback = {});

  // Arrays of plain values; a bad element is reported with its index ("levelXPValues[3]").
  std::vector<float> FloatArray(std::string_view path, ArrayRule rule = {});
  std::vector<int> IntArray(std::string_view path, ArrayRule rule = {});
  std::vector<std::string> StringArray(std::string_view path, ArrayRule rule = {});

  // "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); alpha 255 when absent.
  Color32 Color(std::string_view path, Color32 fallback = {});
  // [x, y] and [x, y, z]. Each component is a finite float, within `rule` when one is given.
  ::mu::Vec2 Vec2(std::string_view path, ::mu::Vec2 fallback = {});
  ::mu::Vec2 Vec2(std::string_view path, NumberRule rule, ::mu::Vec2 fallback = {});
  ::mu::Vec3 Vec3(std::string_view path, ::mu::Vec3 fallback = {});
  ::mu::Vec3 Vec3(std::string_view path, NumberRule rule, ::mu::Vec3 fallback = {});

  // A reader of the nested object at `path`; not an object -> error and an empty reader that
  // shares the error.
  ConfigReader Object(std::string_view path);
  // One reader per element of the array of objects at `path`.
  std::vector<ConfigReader> Array(std::string_view path, ArrayRule rule = {});
  // The members of the object at `path` (this reader's own object when empty), in file order, each
  // with a reader sitting on its value, whatever kind it is: read the value itself with an empty
  // path (member.second.Int64("")). For objects whose keys are data (ids, names), which may hold
  // the '.' and '[' of key paths. Not an object -> error and an empty list.
  std::vector<std::pair<std::string, ConfigReader>> Members(std::string_view path = {});

  // Records a problem found by the caller's own checks, in the same form:
  // Fail("stages", "expected increasing times") -> "<file>: stages: expected increasing times".
  void Fail(std::string_view path, std::string_view message);

 private:
  struct State;
  ConfigReader(std::shared_ptr<State> state, const void* node, std::string prefix);

  // The value at `path` below this reader, or null when it does not exist.
  const void* Find(std::string_view path) const;
  // The value at `path`, recording "missing" (or why the path cannot be followed) when absent.
  const void* Require(std::string_view path);
  std::string FullPath(std::string_view path) const;
  double Number(std::string_view path, NumberRule rule, bool integral, double lo, double hi, double fallback);
  bool ReadComponents(std::string_view path, size_t count, const NumberRule& rule, float* out);
  template <typename T, typename ReadOne>
  std::vector<T> ReadArray(std::string_view path, const ArrayRule& rule, std::string_view noun, ReadOne readOne);

  std::shared_ptr<State> state_;
  const void* node_ = nullptr;  // the JSON value this reader looks into (owned by state_)
  std::string prefix_;
};

}  // namespace mu
