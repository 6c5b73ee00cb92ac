/*
 * Holds shared pictures by name in one process-wide map, each with a version number that shows
 * when a copy made from it is out of date.
 */
#include "platform/ui/ui_pictures.h"

#include <map>
#include <utility>

namespace mu {

namespace {
struct Entry {
  std::shared_ptr<const UserPicture> picture;
  uint64_t version = 0;
};
std::map<std::string, Entry>& Registry() {
  static std::map<std::string, Entry> r;
  return r;
}
// Shared by all names and not reset by Clear, so a name registered again gets a higher version
// than before; 0 means not registered.
uint64_t counter = 0;
}  // namespace

void UIPictures::Put(const std::string& name, std::shared_ptr<const UserPicture> picture) {
  if (name.empty() || !picture || !picture->ready()) return;
  Entry& e = Registry()[name];
  // Putting the same object again keeps its version.
  if (e.picture == picture) return;
  e.picture = std::move(picture);
  e.version = ++counter;
}

const UserPicture* UIPictures::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.picture.get();
}

uint64_t UIPictures::Version(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? 0 : it->second.version;
}

void UIPictures::Clear() { Registry().clear(); }

}  // namespace mu
