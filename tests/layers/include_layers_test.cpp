// The layers point one way: every #include of src/ is checked against the order
//   platform -> services -> match (core, actor, ai) -> screens (hud, meta) -> world -> render -> app
// and SDL or GL headers may appear only in render and app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace fs = std::filesystem;

namespace mu::testing {
namespace {

// The rank of each src/ folder; an include may only reach a folder of the same or a lower rank.
const std::map<std::string, int>& Ranks() {
  static const std::map<std::string, int> ranks = {
      {"platform", 0}, {"services", 1}, {"core", 2}, {"actor", 2}, {"ai", 2},
      {"hud", 3},      {"meta", 3},     {"world", 4}, {"render", 5}, {"app", 6}};
  return ranks;
}

bool MayUseSdlOrGl(const std::string& folder) { return folder == "render" || folder == "app"; }

// Every include of the tree at `src` that runs against the order, as "file:line: reason".
std::vector<std::string> LayerViolations(const fs::path& src) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  static const std::regex sdlOrGl(R"(^(SDL2?/|SDL[_.]|GL/|GLES\d*/|EGL/|KHR/))");
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    fs::path rel = fs::relative(entry.path(), src);
    std::string folder = rel.begin()->string();
    auto own = Ranks().find(folder);
    if (own == Ranks().end()) {
      out.push_back(rel.string() + ": folder '" + folder + "' has no place in the layer order");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      std::string target = m[2].str();
      std::string where = rel.string() + ":" + std::to_string(n) + ": ";
      if (std::regex_search(target, sdlOrGl) && !MayUseSdlOrGl(folder)) {
        out.push_back(where + "SDL or GL header <" + target + "> outside render and app");
        continue;
      }
      if (m[1].str() != "\"") continue;
      auto slash = target.find('/');
      if (slash == std::string::npos) continue;
      auto to = Ranks().find(target.substr(0, slash));
      if (to == Ranks().end()) continue;
      // Inside one layer the folders call each other (the match, the screens); between layers only
      // downwards.
      if (to->second > own->second)
        out.push_back(where + folder + " includes \"" + target + "\", a layer above it");
    }
  }
  return out;
}

TEST(Layers, EveryIncludeOfTheGameFollowsTheLayerOrder) {
  std::vector<std::string> v = LayerViolations(fs::path(MUNCHORA_SOURCE_DIR) / "src");
  std::string all;
  for (const std::string& s : v) all += s + "\n";
  EXPECT_TRUE(v.empty()) << all;
}

// The check itself: a small tree with one include of each kind that must be refused, beside
// includes that are allowed.
TEST(Layers, PlantedUpwardIncludesAndStrayGlAreFound) {
  TempDir dir;
  auto put = [&](const std::string& file, const std::string& text) {
    fs::create_directories((dir.path() / file).parent_path());
    std::ofstream(dir.path() / file) << text;
  };
  put("platform/a.h", "#include <vector>\n#include \"platform/b.h\"\n");
  put("services/s.cpp", "#include \"platform/a.h\"\n");
  put("core/game.cpp", "#include \"actor/m.h\"\n#include \"ai/x.h\"\n#include \"services/s.h\"\n");
  put("actor/m.cpp", "  #include \"hud/in_game_ui_manager.h\"\n");  // the match reaching up
  put("meta/menu.cpp", "#include \"hud/h.h\"\n#include \"world/game_world.h\"\n");
  put("core/draw.cpp", "#include <GL/glcorearb.h>\n#include <SDL.h>\n");
  put("render/r.cpp", "#include <SDL.h>\n#include \"platform/a.h\"\n");
  put("world/w.cpp", "#include \"render/r.h\"\n");
  put("extra/e.cpp", "\n");
  std::vector<std::string> v = LayerViolations(dir.path());
  std::string all;
  for (const std::string& s : v) all += s + "\n";
  ASSERT_EQ(v.size(), 6u) << all;
  for (const char* expected : {"actor/m.cpp:1: actor includes \"hud/in_game_ui_manager.h\"",
                               "meta/menu.cpp:2: meta includes \"world/game_world.h\"",
                               "core/draw.cpp:1: SDL or GL", "core/draw.cpp:2: SDL or GL",
                               "world/w.cpp:1: world includes \"render/r.h\"", "extra/e.cpp: folder 'extra'"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

}  // namespace
}  // namespace mu::testing
