/*
 * Reads typed, range-checked values out of a JSON document by key paths such as "a.b[2].c". The
 * typed readers resolve their path through Require, check the value, and on a problem call Fail
 * and return a fallback or an empty result. Readers made from one document share a State that
 * holds the tree and the first error, so a caller can read everything in a row and check ok() once
 * at the end. After an error, further reads yield fallbacks, so no value should be used before
 * that check.
 */
#include "platform/config.h"

#include <fmt/core.h>

#include <cmath>
#include <filesystem>

#include "platform/json_file.h"

namespace mu {

using Json = nlohmann::ordered_json;

namespace {

// The node must be non-null and point to a Json inside the shared State's tree; nothing here
// checks either.
const Json& AsJson(const void* node) { return *static_cast<const Json*>(node); }

// One step of a key path: a member name, or an index when `index` >= 0.
struct PathStep {
  std::string key;
  long long index = -1;
  size_t end = 0;  // where this step ends in the path text (for "the path up to here")
};

// Splits "a.b[2].c" into steps; false on a malformed path (a programming error, reported too).
bool SplitPath(std::string_view path, std::vector<PathStep>& steps) {
  // An empty path gives no steps and so means the node itself. "a.b[2].c" gives a (end 1), b (end
  // 3), index 2 (end 6) and c (end 8).
  size_t i = 0;
  while (i < path.size()) {
    PathStep step;
    if (path[i] == '[') {
      size_t j = i + 1;
      long long index = 0;
      while (j < path.size() && path[j] >= '0' && path[j] <= '9') index = index * 10 + (path[j++] - '0');
      // Rejects "[]", "[-1]" and an unclosed bracket.
      if (j == i + 1 || j >= path.size() || path[j] != ']' || index > (1LL << 40)) return false;
      step.index = index;
      i = j + 1;
    } else {
      if (path[i] == '.') {
        // A dot may only follow an earlier step, so ".a" is malformed; "a..b" and "a." fail below
        // on their empty key.
        if (steps.empty()) return false;
        ++i;
      }
      size_t j = i;
      while (j < path.size() && path[j] != '.' && path[j] != '[') ++j;
      if (j == i) return false;
      step.key = std::string(path.substr(i, j - i));
      i = j;
    }
    step.end = i;
    steps.push_back(std::move(step));
  }
  return true;
}

// Gives the shortest text that reads back as the same double, so 0.1 shows as 0.1 and not as the
// 0.100000 of std::to_string.
std::string FormatBound(double v) { return fmt::format("{}", v); }

// "a number", "an integer >= 8", "a number from 0 to 1"...
std::string NumberExpectation(bool integral, const NumberRule& rule) {
  std::string text = integral ? "an integer" : "a number";
  if (rule.min && rule.max) {
    text += " from " + FormatBound(*rule.min) + " to " + FormatBound(*rule.max);
  } else if (rule.min) {
    text += " >= " + FormatBound(*rule.min);
  } else if (rule.max) {
    text += " <= " + FormatBound(*rule.max);
  }
  return text;
}

// "an array of at least 30 numbers", "an array of 4 objects", "an array of numbers"...
std::string ArrayExpectation(const ArrayRule& rule, std::string_view noun) {
  // The largest size_t stands for "no upper limit" and must not be printed as a number.
  constexpr size_t kNoMax = std::numeric_limits<size_t>::max();
  std::string text = "an array of ";
  if (rule.minSize == rule.maxSize) {
    text += std::to_string(rule.minSize) + " ";
  } else if (rule.minSize > 0 && rule.maxSize != kNoMax) {
    text += std::to_string(rule.minSize) + " to " + std::to_string(rule.maxSize) + " ";
  } else if (rule.minSize > 0) {
    text += "at least " + std::to_string(rule.minSize) + " ";
  } else if (rule.maxSize != kNoMax) {
    text += "at most " + std::to_string(rule.maxSize) + " ";
  }
  return text + std::string(noun);
}

bool InRule(double v, const NumberRule& rule) {
  // Both bounds are inclusive, and one that is not set lets everything pass.
  return (!rule.min || v >= *rule.min) && (!rule.max || v <= *rule.max);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into a colour.
bool ParseHexColor(const std::string& text, Color32& out) {
  // With 7 or 9 characters the loop below runs three or four times and never reads past the end.
  // "#FF8000" becomes 255, 128, 0, and alpha keeps its preset 255. `out` is written only when all
  // the digits are good.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  uint8_t channels[4] = {0, 0, 0, 255};
  for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
    const int hi = HexDigit(text[1 + c * 2]);
    const int lo = HexDigit(text[2 + c * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

// Shared by a reader and the readers made from it, which keeps the tree alive while any of them
// exists. Their node pointers lead into `root`, so it must not change once the first reader has
// been handed out.
struct ConfigReader::State {
  std::string file;
  Json root;
  std::string error;
};

std::string DataPath(const std::string& dataDir, const std::string& relative) {
  // The path is tidied as text only, without touching the disk: "data" and "x/../engine.json" give
  // "data/engine.json". An absolute `relative` replaces dataDir, as the path operator / does.
  if (dataDir.empty()) return relative;
  return (std::filesystem::path(dataDir) / relative).lexically_normal().string();
}

std::string DefaultDataDir() {
#ifdef MUNCHORA_DATA_DIR
  return MUNCHORA_DATA_DIR;
#else
  // A relative path, so it depends on the directory the program is started in.
  return "data";
#endif
}

// Has no node and no error: ok() is true until the first required read, which then reports
// "missing".
ConfigReader::ConfigReader() : state_(std::make_shared<State>()) {}

ConfigReader::ConfigReader(std::shared_ptr<State> state, const void* node, std::string prefix)
    : state_(std::move(state)), node_(node), prefix_(std::move(prefix)) {}

ConfigReader ConfigReader::Load(const std::string& path) {
  auto state = std::make_shared<State>();
  state->file = path;
  std::optional<Json> doc = ReadJsonFile(path, &state->error);
  // The reader without a node still carries the State, so the caller finds the load error through
  // ok() and error().
  if (!doc) return ConfigReader(std::move(state), nullptr, "");
  state->root = std::move(*doc);
  // Taken before the call because std::move(state) may empty the pointer before the other
  // arguments are evaluated. The address stays good, as the State itself does not move.
  const void* root = &state->root;
  return ConfigReader(std::move(state), root, "");
}

ConfigReader ConfigReader::FromText(std::string_view text, const std::string& name) {
  auto state = std::make_shared<State>();
  state->file = name;
  std::optional<Json> doc = ParseJsonText(text, name, &state->error);
  if (!doc) return ConfigReader(std::move(state), nullptr, "");
  state->root = std::move(*doc);
  const void* root = &state->root;
  return ConfigReader(std::move(state), root, "");
}

bool ConfigReader::ok() const { return state_->error.empty(); }
const std::string& ConfigReader::error() const { return state_->error; }
const std::string& ConfigReader::file() const { return state_->file; }

std::string ConfigReader::FullPath(std::string_view path) const {
  // With the prefix "levels[1]", "size" gives "levels[1].size" and "[0]" gives "levels[1][0]", so
  // messages from nested readers show the path from the document's root.
  if (prefix_.empty()) return std::string(path);
  if (path.empty()) return prefix_;
  return prefix_ + (path[0] == '[' ? "" : ".") + std::string(path);
}

void ConfigReader::Fail(std::string_view path, std::string_view message) {
  if (!state_->error.empty()) return;  // the first problem is the one worth fixing first
  const std::string full = FullPath(path);
  const std::string file = state_->file.empty() ? "(no file)" : state_->file;
  state_->error = full.empty() ? fmt::format("{}: {}", file, message) : fmt::format("{}: {}: {}", file, full, message);
}

const void* ConfigReader::Find(std::string_view path) const {
  // The quiet twin of Require: a malformed path, a wrong container and a missing key all give null
  // and record nothing. It does not look at earlier errors either.
  if (!node_) return nullptr;
  std::vector<PathStep> steps;
  if (!SplitPath(path, steps)) return nullptr;
  const Json* cur = &AsJson(node_);
  for (const PathStep& step : steps) {
    if (step.index >= 0) {
      if (!cur->is_array() || static_cast<size_t>(step.index) >= cur->size()) return nullptr;
      cur = &(*cur)[static_cast<size_t>(step.index)];
    } else {
      if (!cur->is_object()) return nullptr;
      auto it = cur->find(step.key);
      if (it == cur->end()) return nullptr;
      cur = &*it;
    }
  }
  return cur;
}

const void* ConfigReader::Require(std::string_view path) {
  // Once any reader on this document has failed, required reads stop here, which is what makes the
  // later ones return their fallbacks.
  if (!ok() || !node_) {
    if (ok()) Fail(path, "missing");
    return nullptr;
  }
  std::vector<PathStep> steps;
  if (!SplitPath(path, steps)) {
    Fail(path, "malformed key path");
    return nullptr;
  }
  const Json* cur = &AsJson(node_);
  for (const PathStep& step : steps) {
    // A step into something that is not a container names the container that is wrong.
    const std::string_view before = path.substr(0, step.end);
    if (step.index >= 0) {
      if (!cur->is_array()) {
        // Names the array and not the element: for "a.b[2].c" the search goes back from the
        // closing bracket to the "[", leaving "a.b".
        Fail(path.substr(0, path.rfind('[', step.end - 1)), "expected an array, found " + DescribeJson(*cur));
        return nullptr;
      }
      if (static_cast<size_t>(step.index) >= cur->size()) {
        // Cut at the missing element, while a missing member below is reported with the whole
        // requested path.
        Fail(before, "missing");
        return nullptr;
      }
      cur = &(*cur)[static_cast<size_t>(step.index)];
    } else {
      if (!cur->is_object()) {
        // Cuts the key and its dot off to name the parent: at c in "a.b[2].c" start is 7 and
        // parentEnd 6, leaving "a.b[2]". For a first step nothing is left, and FullPath falls back
        // to the prefix.
        const size_t start = step.end - step.key.size();
        const size_t parentEnd = start > 0 && path[start - 1] == '.' ? start - 1 : start;
        Fail(path.substr(0, parentEnd), "expected an object, found " + DescribeJson(*cur));
        return nullptr;
      }
      auto it = cur->find(step.key);
      if (it == cur->end()) {
        Fail(path, "missing");
        return nullptr;
      }
      cur = &*it;
    }
  }
  return cur;
}

// A member whose value is JSON null counts as present.
bool ConfigReader::Has(std::string_view path) const { return Find(path) != nullptr; }

std::vector<std::string> ConfigReader::Keys(std::string_view path) {
  std::vector<std::string> keys;
  const void* node = Require(path);
  // An empty list can mean an empty object or a failure; ok() tells them apart.
  if (!node) return keys;
  const Json& v = AsJson(node);
  if (!v.is_object()) {
    Fail(path, "expected an object, found " + DescribeJson(v));
    return keys;
  }
  for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
  return keys;
}

double ConfigReader::Number(std::string_view path, NumberRule rule, bool integral, double lo, double hi,
                            double fallback) {
  // `rule` is the caller's limit, lo and hi are what the result type can hold. The fallback is
  // returned unchecked against either.
  const void* node = Require(path);
  if (!node) return fallback;
  const Json& v = AsJson(node);
  const auto fail = [&] {
    Fail(path, "expected " + NumberExpectation(integral, rule) + ", found " + DescribeJson(v));
    return fallback;
  };
  if (!v.is_number()) return fail();
  const double d = v.get<double>();
  // Judges the value and not its spelling: 3.0 passes as an integer, 2.5 does not.
  if (integral && std::floor(d) != d) return fail();
  // Tested before the rule so that the message gives the type's range: Int on 3000000000 reports
  // the int limits even if no rule is set.
  if (d < lo || d > hi) {
    Fail(path, fmt::format("expected {} within {} to {}, found {}", integral ? "an integer" : "a number",
                           FormatBound(lo), FormatBound(hi), DescribeJson(v)));
    return fallback;
  }
  // With a rule of 1 to 64, a value of 100 reports "expected an integer from 1 to 64".
  if (!InRule(d, rule)) return fail();
  return d;
}

float ConfigReader::Float(std::string_view path, NumberRule rule, float fallback) {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(Number(path, rule, false, -kMax, kMax, fallback));
}

double ConfigReader::Double(std::string_view path, NumberRule rule, double fallback) {
  constexpr double kMax = std::numeric_limits<double>::max();
  return Number(path, rule, false, -kMax, kMax, fallback);
}

int ConfigReader::Int(std::string_view path, NumberRule rule, int fallback) {
  // Number has already held the value within int's range, so the cast cannot overflow.
  return static_cast<int>(Number(path, rule, true, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), fallback));
}

long long ConfigReader::Int64(std::string_view path, NumberRule rule, long long fallback) {
  constexpr double kLimit = 9007199254740992.0;  // 2^53: beyond it a double skips whole numbers
  // Integers read exactly when they fit; anything else goes through the checked path below,
  // which reports it.
  const void* node = Find(path);
  // Returns large integers without a detour through double, which would round 9007199254740993. A
  // value written as 5.0 is not stored as an integer and takes the path below, which still accepts
  // it.
  if (ok() && node && AsJson(node).is_number_integer()) {
    const Json& v = AsJson(node);
    const bool fits = !v.is_number_unsigned() ||
                      v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (fits && InRule(static_cast<double>(v.get<long long>()), rule)) return v.get<long long>();
  }
  return static_cast<long long>(Number(path, rule, true, -kLimit, kLimit, static_cast<double>(fallback)));
}

bool ConfigReader::Bool(std::string_view path, bool fallback) {
  const void* node = Require(path);
  if (!node) return fallback;
  const Json& v = AsJson(node);
  if (!v.is_boolean()) {
    Fail(path, "expected true or false, found " + DescribeJson(v));
    return fallback;
  }
  return v.get<bool>();
}

std::string ConfigReader::String(std::string_view path, StringRule rule, std::string fallback) {
  const void* node = Require(path);
  if (!node) return fallback;
  const Json& v = AsJson(node);
  // The type test must come first: get_ref throws on a value that is not a string.
  if (!v.is_string() || (rule.nonEmpty && v.get_ref<const std::string&>().empty())) {
    Fail(path, std::string(rule.nonEmpty ? "expected a non-empty string" : "expected a string") + ", found " +
                   DescribeJson(v));
    return fallback;
  }
  return v.get<std::string>();
}

template <typename T, typename ReadOne>
std::vector<T> ConfigReader::ReadArray(std::string_view path, const ArrayRule& rule, std::string_view noun,
                                       ReadOne readOne) {
  std::vector<T> out;
  // Checks the shape and length here and leaves the elements to readOne. It gets a path such as
  // "sizes[3]" and resolves it again from this reader's node, so an error names the exact element.
  const void* node = Require(path);
  if (!node) return out;
  const Json& v = AsJson(node);
  if (!v.is_array()) {
    Fail(path, "expected " + ArrayExpectation(rule, noun) + ", found " + DescribeJson(v));
    return out;
  }
  if (v.size() < rule.minSize || v.size() > rule.maxSize) {
    Fail(path, "expected " + ArrayExpectation(rule, noun) + ", found " + std::to_string(v.size()));
    return out;
  }
  out.reserve(v.size());
  const std::string base = std::string(path);
  for (size_t i = 0; i < v.size(); ++i) {
    out.push_back(readOne(base + "[" + std::to_string(i) + "]"));
    // One bad element drops the whole array; callers never see a partly read one.
    if (!ok()) return {};
  }
  return out;
}

std::vector<float> ConfigReader::FloatArray(std::string_view path, ArrayRule rule) {
  // The rule's min and max limit each element, while minSize and maxSize limit the length.
  const NumberRule each{rule.min, rule.max};
  return ReadArray<float>(path, rule, "numbers", [&](const std::string& p) { return Float(p, each); });
}

std::vector<int> ConfigReader::IntArray(std::string_view path, ArrayRule rule) {
  const NumberRule each{rule.min, rule.max};
  return ReadArray<int>(path, rule, "integers", [&](const std::string& p) { return Int(p, each); });
}

std::vector<std::string> ConfigReader::StringArray(std::string_view path, ArrayRule rule) {
  return ReadArray<std::string>(path, rule, "strings", [&](const std::string& p) { return String(p); });
}

Color32 ConfigReader::Color(std::string_view path, Color32 fallback) {
  const void* node = Require(path);
  if (!node) return fallback;
  const Json& v = AsJson(node);
  Color32 c;
  // Conversion to a string happens only after the type test, as it would throw on another type.
  if (!v.is_string() || !ParseHexColor(v.get<std::string>(), c)) {
    Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + DescribeJson(v));
    return fallback;
  }
  return c;
}

// Reads an array of `count` numbers into out; every component must be a finite float and in rule.
bool ConfigReader::ReadComponents(std::string_view path, size_t count, const NumberRule& rule, float* out) {
  const void* node = Require(path);
  if (!node) return false;
  const Json& v = AsJson(node);
  const char* shape = count == 2 ? "[x, y] (2 numbers)" : "[x, y, z] (3 numbers)";
  bool numbers = v.is_array() && v.size() == count;
  // The shape is settled for all elements first, so the get<double>() calls below cannot meet a
  // non-number.
  for (size_t i = 0; numbers && i < count; ++i) numbers = v[i].is_number();
  if (!numbers) {
    Fail(path, std::string("expected ") + shape + ", found " + DescribeJson(v));
    return false;
  }
  constexpr double kMax = std::numeric_limits<float>::max();
  for (size_t i = 0; i < count; ++i) {
    const double d = v[i].get<double>();
    const std::string at = std::string(path) + "[" + std::to_string(i) + "]";
    // Checked before the narrowing cast, which is undefined for a double beyond float's range.
    if (!(d >= -kMax && d <= kMax)) {
      Fail(at, fmt::format("expected a number within {} to {}, found {}", FormatBound(-kMax), FormatBound(kMax),
                           DescribeJson(v[i])));
      return false;
    }
    if (!InRule(d, rule)) {
      Fail(at, "expected " + NumberExpectation(false, rule) + ", found " + DescribeJson(v[i]));
      return false;
    }
    // A failure at a later component leaves the earlier ones written, so callers must drop `out`
    // when this returns false, as Vec2 and Vec3 do.
    out[i] = static_cast<float>(d);
  }
  return true;
}

::mu::Vec2 ConfigReader::Vec2(std::string_view path, ::mu::Vec2 fallback) { return Vec2(path, NumberRule{}, fallback); }

::mu::Vec2 ConfigReader::Vec2(std::string_view path, NumberRule rule, ::mu::Vec2 fallback) {
  float c[2];
  if (!ReadComponents(path, 2, rule, c)) return fallback;
  return {c[0], c[1]};
}

::mu::Vec3 ConfigReader::Vec3(std::string_view path, ::mu::Vec3 fallback) { return Vec3(path, NumberRule{}, fallback); }

::mu::Vec3 ConfigReader::Vec3(std::string_view path, NumberRule rule, ::mu::Vec3 fallback) {
  float c[3];
  if (!ReadComponents(path, 3, rule, c)) return fallback;
  return {c[0], c[1], c[2]};
}

ConfigReader ConfigReader::Object(std::string_view path) {
  const void* node = Require(path);
  if (node && !AsJson(node).is_object()) {
    Fail(path, "expected an object, found " + DescribeJson(AsJson(node)));
    // Still returns a reader, but one without a node: reads on it give fallbacks, and the error
    // recorded here stays the first.
    node = nullptr;
  }
  return ConfigReader(state_, node, FullPath(path));
}

std::vector<ConfigReader> ConfigReader::Array(std::string_view path, ArrayRule rule) {
  return ReadArray<ConfigReader>(path, rule, "objects", [&](const std::string& p) { return Object(p); });
}

std::vector<std::pair<std::string, ConfigReader>> ConfigReader::Members(std::string_view path) {
  std::vector<std::pair<std::string, ConfigReader>> out;
  const void* node = Require(path);
  if (!node) return out;
  const Json& v = AsJson(node);
  if (!v.is_object()) {
    Fail(path, "expected an object, found " + DescribeJson(v));
    return out;
  }
  // Builds the readers straight from the tree instead of by path, so a member whose name contains
  // "." or "[" works here although SplitPath would cut it up. Members come in the order the Json
  // object holds them, which for ordered_json is insertion order.
  const std::string base = FullPath(path);
  out.reserve(v.size());
  for (auto it = v.begin(); it != v.end(); ++it)
    out.emplace_back(it.key(), ConfigReader(state_, &it.value(), base.empty() ? it.key() : base + "." + it.key()));
  return out;
}

}  // namespace mu
