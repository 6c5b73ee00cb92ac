/*
 * Checks scheduling, replacing, cancelling and showing notifications, with a service that saves to
 * a file and with a fake that records calls. Delays are turned into absolute times from a clock
 * the test controls, and the saved service shows a notification when Update finds its time
 * reached, even if that time passed while it was closed. That service also needs a channel
 * registered before anything can be scheduled on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/fake_notifications.h"
#include "platform/device/local_notifications.h"
#include "support/test_world.h"

namespace mu {
namespace {

const NotificationChannel kChannel{"munchora3D_notification", "Munchora3D Notification", "Munchora 3D Notifications",
                                   NotificationImportance::High};

LocalNotification Reminder(int id, const std::string& title) {
  LocalNotification n;
  n.id = id;
  n.channelId = kChannel.id;
  n.title = title;
  n.text = "Collect free coins now!";
  n.smallIcon = "small_icon";
  n.largeIcon = "large_icon";
  return n;
}

std::vector<int> Ids(const std::vector<LocalNotification>& ns) {
  std::vector<int> ids;
  for (const auto& n : ns) ids.push_back(n.id);
  return ids;
}

class LocalNotificationsTest : public ::testing::Test {
 protected:
  std::unique_ptr<LocalNotifications> Open() {
    // The clock reads now through this on each call, so changing now moves time for every service
    // already open; none may outlive the fixture.
    return std::make_unique<LocalNotifications>(dir.str(), [this] { return now; });
  }
  testing::TempDir dir;
  double now = 1'800'000'000;
};

TEST_F(LocalNotificationsTest, ScheduleSurvivesAReopenAndFiresWhenDue) {
  constexpr int64_t kDay = 86400;
  {
    auto n = Open();
    n->RegisterChannel(kChannel);
    EXPECT_TRUE(n->ScheduleIn(Reminder(3, "later"), 5 * kDay));
    EXPECT_TRUE(n->ScheduleIn(Reminder(1, "🎁 Daily Bonus 🎁"), kDay));
    EXPECT_TRUE(n->ScheduleIn(Reminder(2, "next"), 2 * kDay));
    EXPECT_TRUE(n->ScheduleIn(Reminder(2, "replaced"), 2 * kDay + 10)) << "the same id replaces";
    n->Cancel(7);   // not scheduled: nothing happens
  }
  auto n = Open();
  ASSERT_EQ(n->Channels().size(), 1u);
  EXPECT_EQ(n->Channels()[0].importance, NotificationImportance::High);
  const auto scheduled = n->Scheduled();
  EXPECT_EQ(Ids(scheduled), (std::vector<int>{1, 2, 3})) << "earliest first";
  EXPECT_EQ(scheduled[1].title, "replaced");
  EXPECT_EQ(scheduled[0].fireAt, static_cast<int64_t>(now) + kDay);
  EXPECT_EQ(scheduled[0].largeIcon, "large_icon");
  EXPECT_EQ(scheduled[0].title, "🎁 Daily Bonus 🎁");

  // Id 2 was first set for two days and then replaced at two days and ten seconds, so it must
  // still be waiting here; the old time went with the old entry.
  now += 2 * kDay;
  n->Update(0.016);
  EXPECT_EQ(Ids(n->Displayed()), (std::vector<int>{1}));
  EXPECT_EQ(Ids(n->Scheduled()), (std::vector<int>{2, 3}));
  // The clock is now exactly five days on, the very second id 3 is due: a time equal to the clock
  // counts as reached.
  now += 3 * kDay;
  // Fired while the game was closed: shown at the next start.
  auto reopened = Open();
  reopened->Update(0.016);
  EXPECT_EQ(Ids(reopened->Displayed()), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(reopened->Scheduled().empty());
  reopened->RemoveDisplayed();
  EXPECT_TRUE(Open()->Displayed().empty());
}

TEST_F(LocalNotificationsTest, CancelAndUnknownChannel) {
  auto n = Open();
  EXPECT_FALSE(n->ScheduleIn(Reminder(1, "x"), 60)) << "the channel is not registered yet";
  n->RegisterChannel(kChannel);
  for (int id : {10, 11, 12, 20, 21}) n->ScheduleIn(Reminder(id, "r"), 3600 + id);
  for (int id : {10, 11, 12}) n->Cancel(id);
  // A fresh service reads the file while n is still open, so each cancel must already be saved and
  // not wait for the destructor.
  EXPECT_EQ(Ids(Open()->Scheduled()), (std::vector<int>{20, 21}));
  n->CancelAll();
  EXPECT_TRUE(Open()->Scheduled().empty());
}

TEST_F(LocalNotificationsTest, DamagedFileIsSetAsideAndTheScheduleStartsEmpty) {
  // This is valid JSON, but the id is text instead of a number, and that counts as damage too.
  std::ofstream(dir.path() / "notifications.json") << R"({"scheduled": [{"id": "x"}]})";
  auto n = Open();
  EXPECT_TRUE(n->Scheduled().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "notifications.json.bad"));
  n->RegisterChannel(kChannel);
  EXPECT_TRUE(n->ScheduleIn(Reminder(1, "fresh"), 10));
  EXPECT_EQ(Ids(Open()->Scheduled()), std::vector<int>{1});
}

TEST(FakeNotifications, RecordsCallsAndFiresOnDemand) {
  FakeNotifications n;
  n.RegisterChannel(kChannel);
  n.ScheduleIn(Reminder(1, "a"), 8 * 3600);
  n.ScheduleIn(Reminder(2, "b"), 75 * 3600);
  EXPECT_EQ(n.Scheduled()[1].fireAt, n.now + 75 * 3600);
  n.Cancel(1);
  EXPECT_TRUE(n.FireNow(2));
  EXPECT_FALSE(n.FireNow(1));
  EXPECT_EQ(Ids(n.Displayed()), std::vector<int>{2});
  n.now += 100 * 3600;
  n.Update(0);
  // Registering a channel, FireNow and Update leave no entry in this log.
  EXPECT_EQ(n.calls, (std::vector<std::string>{"Schedule:1", "Schedule:2", "Cancel:1"}));
}

}  // namespace
}  // namespace mu
