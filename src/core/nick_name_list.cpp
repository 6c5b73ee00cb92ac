/*
 * Reads the bots' nicknames into one list shared by the whole process. The list is replaced only
 * after every name has passed the checks, so a failed Load leaves the earlier contents in place.
 */
#include "core/nick_name_list.h"

#include "platform/config.h"

namespace mu {

std::vector<std::string>& NickNameList::Storage() {
  static std::vector<std::string> names;
  return names;
}

const std::vector<std::string>& NickNameList::nameList() { return Storage(); }

// In UTF-8 every byte after the first of a character has the form 10xxxxxx. Counting only the
// other bytes counts code points: the two bytes C3 A9 give 1.
size_t NickNameList::CharacterCount(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

bool NickNameList::Load(const std::string& path, std::string& error) {
  ConfigReader r = ConfigReader::Load(path);
  std::vector<std::string> names = r.StringArray("nameList", {.minSize = kCount, .maxSize = kCount});
  for (size_t i = 0; i < names.size() && r.ok(); ++i) {
    size_t len = CharacterCount(names[i]);
    if (len < 1 || len > kMaxLength)
      r.Fail("nameList[" + std::to_string(i) + "]", "expected 1 to 16 characters");
  }
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  Storage() = std::move(names);
  return true;
}

}  // namespace mu
