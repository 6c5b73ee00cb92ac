/*
 * Keeps channels, pending notifications and displayed ones in memory and moves notifications along
 * by the clock. Schedule stores an entry under its id; Update takes out those whose time has come,
 * appends them to the displayed list and calls Fired for each. Edits through these methods end in
 * Changed, the hook where a subclass can react. ToJson and FromJson carry the three collections to
 * text and back.
 */
#include "platform/device/notification_book.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/config.h"
#include "platform/log.h"

namespace mu {

using nlohmann::json;

namespace {
// Fire time, then id: a fixed order whatever order they were scheduled in.
bool EarlierFirst(const LocalNotification& a, const LocalNotification& b) {
  return a.fireAt != b.fireAt ? a.fireAt < b.fireAt : a.id < b.id;
}
}  // namespace

// An empty clock is replaced by the system one, because calling an empty function would throw.
NotificationBook::NotificationBook(WallClock c) : clock(c ? std::move(c) : WallClock(SystemWallClock)) {}

// Rounds down, so 99.9 reads as 99 and a notification set for 100 does not fire early.
int64_t NotificationBook::NowSeconds() const { return static_cast<int64_t>(std::floor(clock())); }

void NotificationBook::RegisterChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    LogWarn("Notifications", "a channel needs an id");
    return;
  }
  channels_[channel.id] = channel;
  Changed();
}

std::vector<NotificationChannel> NotificationBook::Channels() const {
  std::vector<NotificationChannel> out;
  for (const auto& [id, c] : channels_) out.push_back(c);
  return out;
}

bool NotificationBook::Schedule(const LocalNotification& n) {
  // The channel is the only thing checked. A fireAt already in the past is accepted and fires on
  // the next Update.
  if (!channels_.count(n.channelId)) {
    LogWarn("Notifications", "notification {} refused: channel '{}' is not registered", n.id, n.channelId);
    return false;
  }
  scheduled_[n.id] = n;
  if (debugEnabled) LogDebug("Notifications", "scheduled {} '{}' at {}", n.id, n.title, n.fireAt);
  Changed();
  return true;
}

void NotificationBook::Cancel(int id) {
  // erase returns how many entries went, so cancelling an unknown id does not trigger the hook.
  if (scheduled_.erase(id)) Changed();
}

void NotificationBook::CancelAll() {
  if (scheduled_.empty()) return;
  scheduled_.clear();
  Changed();
}

void NotificationBook::RemoveDisplayed() {
  if (displayed_.empty()) return;
  displayed_.clear();
  Changed();
}

std::vector<LocalNotification> NotificationBook::Scheduled() const {
  std::vector<LocalNotification> out;
  for (const auto& [id, n] : scheduled_) out.push_back(n);
  // The map is ordered by id, so time order has to be made here.
  std::sort(out.begin(), out.end(), EarlierFirst);
  return out;
}

void NotificationBook::Fired(const LocalNotification& n) {
  LogInfo("Notifications", "{}: {}", n.title, n.text);
}

void NotificationBook::Update(double) {
  if (scheduled_.empty()) return;
  const int64_t now = NowSeconds();
  // Due entries leave scheduled_ before any Fired call. An override that schedules again therefore
  // cannot disturb the loop over the map, and its new entry waits for a later Update.
  std::vector<LocalNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->second.fireAt <= now) {
      due.push_back(it->second);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return;
  std::sort(due.begin(), due.end(), EarlierFirst);
  for (const auto& n : due) {
    // A repeated id replaces the shown notification, as on the phones.
    std::erase_if(displayed_, [&](const LocalNotification& d) { return d.id == n.id; });
    // Appending keeps the list in firing order with the oldest in front, which the trimming below
    // relies on.
    displayed_.push_back(n);
    Fired(n);
  }
  // With 53 entries and a limit of 50, the first 3 are dropped. Trimming comes before Changed, so
  // the hook sees the final list, once for the whole batch.
  if (displayed_.size() > maxDisplayed)
    displayed_.erase(displayed_.begin(), displayed_.begin() + (displayed_.size() - maxDisplayed));
  Changed();
}

namespace {
json ToJsonValue(const LocalNotification& n) {
  // ReadNotification looks up these same keys, so a renamed key must change in both places.
  return {{"id", n.id},          {"channel", n.channelId},   {"title", n.title}, {"text", n.text},
          {"small_icon", n.smallIcon}, {"large_icon", n.largeIcon}, {"fire_at", n.fireAt}};
}
// One notification of the file; every field must be of its kind (the texts may be left out).
LocalNotification ReadNotification(ConfigReader& r) {
  LocalNotification n;
  n.id = r.Int("id");
  n.fireAt = r.Int64("fire_at");
  const auto text = [&r](const char* key) { return r.Has(key) ? r.String(key) : std::string(); };
  n.channelId = text("channel");
  n.title = text("title");
  n.text = text("text");
  n.smallIcon = text("small_icon");
  n.largeIcon = text("large_icon");
  return n;
}
}  // namespace

std::string NotificationBook::ToJson() const {
  json channels = json::array(), scheduled = json::array(), displayed = json::array();
  for (const auto& [id, c] : channels_)
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", static_cast<int>(c.importance)}});
  for (const auto& [id, n] : scheduled_) scheduled.push_back(ToJsonValue(n));
  for (const auto& n : displayed_) displayed.push_back(ToJsonValue(n));
  json j = {{"version", 1}, {"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}};
  // The replace handler swaps invalid UTF-8 in a title or text for a replacement character; the
  // default handler would throw.
  return j.dump(2, ' ', false, json::error_handler_t::replace);
}

bool NotificationBook::FromJson(const std::string& text, const std::string& name, std::string* error) {
  // Everything is read into local collections first and moved into the members only after the
  // final ok check, so a bad entry near the end cannot leave the book half loaded.
  ConfigReader r = ConfigReader::FromText(text, name);
  std::map<std::string, NotificationChannel> channels;
  std::map<int, LocalNotification> scheduled;
  std::vector<LocalNotification> displayed;
  if (r.ok()) r.Keys();  // the whole file is one object
  if (r.Has("channels")) {
    for (ConfigReader& c : r.Array("channels")) {
      NotificationChannel ch;
      ch.id = c.String("id");
      ch.name = c.Has("name") ? c.String("name") : std::string();
      ch.description = c.Has("description") ? c.String("description") : std::string();
      // ToJson writes the enum as its number, so the order Low, Default, High is part of the file
      // format. A missing importance becomes 1, which is Default.
      ch.importance =
          static_cast<NotificationImportance>(c.Has("importance") ? c.Int("importance", {.min = 0, .max = 2}) : 1);
      channels[ch.id] = ch;
    }
  }
  if (r.Has("scheduled")) {
    for (ConfigReader& v : r.Array("scheduled")) {
      LocalNotification n = ReadNotification(v);
      // If an id occurs twice, the later entry wins.
      scheduled[n.id] = n;
    }
  }
  if (r.Has("displayed"))
    for (ConfigReader& v : r.Array("displayed")) displayed.push_back(ReadNotification(v));
  if (!r.ok()) {
    if (error) *error = r.error();
    return false;
  }
  channels_ = std::move(channels);
  scheduled_ = std::move(scheduled);
  displayed_ = std::move(displayed);
  return true;
}

}  // namespace mu
