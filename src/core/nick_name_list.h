#pragma once
// The nicknames bots wear (data/nicknames.json): 964 short names, filled once at start-up and never
// changed. Some occur twice, as names do among real players.
#include <string>
#include <vector>

namespace mu {

class NickNameList {
 public:
  static constexpr size_t kCount = 964;
  static constexpr size_t kMaxLength = 16;  // characters, not bytes

  // The names; empty until Load succeeded.
  static const std::vector<std::string>& nameList();
  // Reads and checks the file (exactly kCount names of 1 to kMaxLength characters). On failure
  // returns false with one line in `error` naming the file, the key and what was expected.
  static bool Load(const std::string& path, std::string& error);
  // Characters of a UTF-8 text.
  static size_t CharacterCount(const std::string& utf8);

 private:
  static std::vector<std::string>& Storage();
};

}  // namespace mu
