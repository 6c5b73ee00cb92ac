#include "platform/device/notification_book.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace mu {

using nlohmann::json;

namespace {
// Fire time, then id: a fixed order whatever order they were scheduled in.
bool EarlierFirst(const LocalNotification& a, const LocalNotification& b) {
  return a.fireAt != b.fireAt ? a.fireAt < b.fireAt : a.id < b.id;
}
}  // namespace

NotificationBook::NotificationBook(WallClock c) : clock(c ? std::move(c) : WallClock(SystemWallClock)) {}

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
  std::sort(out.begin(), out.end(), EarlierFirst);
  return out;
}

void NotificationBook::Fired(const LocalNotification& n) {
  LogInfo("Notifications", "{}: {}", n.title, n.text);
}

void NotificationBook::Update(double) {
  if (scheduled_.empty()) return;
  const int64_t now = NowSeconds();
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
    displayed_.push_back(n);
    Fired(n);
  }
  if (displayed_.size() > maxDisplayed)
    displayed_.erase(displayed_.begin(), displayed_.begin() + (displayed_.size() - maxDisplayed));
  Changed();
}

namespace {
json ToJsonValue(const LocalNotification& n) {
  return {{"id", n.id},          {"channel", n.channelId},   {"title", n.title}, {"text", n.text},
          {"small_icon", n.smallIcon}, {"large_icon", n.largeIcon}, {"fire_at", n.fireAt}};
}
bool FromJsonValue(const json& j, LocalNotification& n) {
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("fire_at") ||
      !j["fire_at"].is_number_integer())
    return false;
  n.id = j["id"].get<int>();
  n.fireAt = j["fire_at"].get<int64_t>();
  n.channelId = j.value("channel", "");
  n.title = j.value("title", "");
  n.text = j.value("text", "");
  n.smallIcon = j.value("small_icon", "");
  n.largeIcon = j.value("large_icon", "");
  return true;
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
  return j.dump(2, ' ', false, json::error_handler_t::replace);
}

bool NotificationBook::FromJson(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  std::map<std::string, NotificationChannel> channels;
  std::map<int, LocalNotification> scheduled;
  std::vector<LocalNotification> displayed;
  for (const auto& c : j.value("channels", json::array())) {
    if (!c.is_object() || !c.contains("id") || !c["id"].is_string()) return false;
    NotificationChannel ch;
    ch.id = c["id"].get<std::string>();
    ch.name = c.value("name", "");
    ch.description = c.value("description", "");
    ch.importance = static_cast<NotificationImportance>(std::clamp(c.value("importance", 1), 0, 2));
    channels[ch.id] = ch;
  }
  for (const auto& v : j.value("scheduled", json::array())) {
    LocalNotification n;
    if (!FromJsonValue(v, n)) return false;
    scheduled[n.id] = n;
  }
  for (const auto& v : j.value("displayed", json::array())) {
    LocalNotification n;
    if (!FromJsonValue(v, n)) return false;
    displayed.push_back(n);
  }
  channels_ = std::move(channels);
  scheduled_ = std::move(scheduled);
  displayed_ = std::move(displayed);
  return true;
}

}  // namespace mu
