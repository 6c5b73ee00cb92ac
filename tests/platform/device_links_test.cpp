/*
 * Checks which URLs are accepted for opening, how mail fields turn into a mailto URL, and that the
 * URL reaches the opener program unchanged. In recordOnly mode LocalLinks stores the command line
 * in launched, which lets tests compare arguments without starting anything; one test runs a real
 * script instead and must call Update until the child is gone. FakeLinks also refuses a file URL,
 * but it records requests even when it answers false.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/fake_links.h"
#include "platform/device/link_rules.h"
#include "platform/device/local_links.h"
#include "support/test_world.h"
#include "support/processes.h"

namespace mu {
namespace {

TEST(Links, OnlyHttpHttpsAndMailtoAreOpenable) {
  struct Case {
    const char* url;
    bool ok;
  };
  for (const Case& c : std::vector<Case>{{"https://example.com/munchora", true},
                                         {"HTTP://example.com", true},
                                         {"mailto:help@example.com", true},
                                         {"file:///etc/passwd", false},
                                         {"javascript:alert(1)", false},
                                         {"ftp://example.com", false},
                                         {"-https://example.com", false},
                                         {"https://", false},
                                         {"https:///etc", false},
                                         {"https://example.com/a b", false},
                                         {"https://example.com/\n--help", false},
                                         {"example.com", false},
                                         {"", false}}) {
    EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
  }
}

TEST(Links, UrlIsOneArgumentOfTheOpenerAndRefusedOnesStartNothing) {
  LocalLinks links;
  links.recordOnly = true;
  const std::string tricky = "https://example.com/?q=$(rm -rf ~)&x=`id`;echo";
  EXPECT_FALSE(links.OpenUrl(tricky)) << "spaces are refused";
  const std::string shellish = "https://example.com/?q=$(id)&x=`id`;echo|cat";
  EXPECT_TRUE(links.OpenUrl(shellish));
  EXPECT_FALSE(links.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(links.OpenUrl("smb://host/share"));
  ASSERT_EQ(links.launched.size(), 1u);
  EXPECT_EQ(links.launched[0], (std::vector<std::string>{"xdg-open", shellish}))
      << "no shell: the opener gets the URL as it is, as a single argument";
}

TEST(Links, MailIsAPercentEncodedMailtoUrl) {
  // In the subject, & and ? become %26 and %3F, so they cannot start another field. A lone line
  // feed and a CR LF pair both come out as %0D%0A, and Ü as its two UTF-8 bytes, %C3%9C.
  auto url = BuildMailtoUrl("support@munchora.example", "Munchora 3D & me?", "Hi,\nmy score: 100%\r\nÜber #1");
  ASSERT_TRUE(url);
  EXPECT_EQ(*url,
            "mailto:support@munchora.example?subject=Munchora%203D%20%26%20me%3F"
            "&body=Hi%2C%0D%0Amy%20score%3A%20100%25%0D%0A%C3%9Cber%20%231");
  EXPECT_EQ(BuildMailtoUrl("a@b.example", "", ""), "mailto:a@b.example");
  // An empty field is left out, and the first one present takes the question mark, whichever it
  // is.
  EXPECT_EQ(BuildMailtoUrl("a@b.example", "", "x"), "mailto:a@b.example?body=x");
  // Exactly one recipient is required: a comma would add a second, a question mark would add
  // fields such as cc, and a line break could add a header.
  for (const char* bad : {"", "nobody", "@b.example", "a@", "a@b@c", "a@b.example,c@d.example",
                          "a@b.example?cc=c@d.example", "a b@c.example", "a@b.example\r\nBcc: x@y"})
    EXPECT_FALSE(BuildMailtoUrl(bad, "s", "b")) << bad;

  LocalLinks links;
  links.recordOnly = true;
  EXPECT_TRUE(links.OpenMail("help@example.com", "Hello there", "Body"));
  EXPECT_FALSE(links.OpenMail("help@example.com?cc=x@y.z", "s", "b"));
  ASSERT_EQ(links.launched.size(), 1u);
  EXPECT_EQ(links.launched[0],
            (std::vector<std::string>{"xdg-open", "mailto:help@example.com?subject=Hello%20there&body=Body"}));
}

TEST(Links, SpawnedOpenerGetsTheUrlAsItsOnlyArgumentAndIsCollected) {
  MUNCHORA_SKIP_WITHOUT_PROCESSES();
  // A stand-in opener that writes down how many arguments it got and the first one.
  testing::TempDir dir;
  const auto script = dir.path() / "opener";
  const auto out = dir.path() / "out.txt";
  // The stream closes at the end of this statement, so the script is fully written before it is
  // run.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  LocalLinks links;
  links.opener = script.string();
  const std::string url = "https://example.com/?a=$(id)&b=`id`;c|d'e\"f";
  ASSERT_TRUE(links.OpenUrl(url));
  // Waits about five seconds at most, 500 rounds of 10 ms, and ends early once Update has
  // collected the child. Reading the output before then could find it missing or half written.
  for (int i = 0; i < 500 && links.RunningChildren() > 0; ++i) {
    links.Update(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(links.RunningChildren(), 0u) << "the finished opener is collected, no zombie is left";
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);

  // A program that cannot be started is reported by OpenUrl itself, not by a later Update.
  links.opener = "munchora-no-such-opener";
  EXPECT_FALSE(links.OpenUrl("https://example.com/"));
}

TEST(FakeLinks, RecordsWhatWasOpened) {
  FakeLinks links;
  EXPECT_TRUE(links.OpenUrl("https://example.com"));
  EXPECT_FALSE(links.OpenUrl("file:///etc/passwd")) << "refused like the real one";
  links.succeed = false;
  EXPECT_FALSE(links.OpenMail("a@b.example", "s", "b"));
  EXPECT_EQ(links.urls, (std::vector<std::string>{"https://example.com", "file:///etc/passwd"}));
  ASSERT_EQ(links.mails.size(), 1u);
  EXPECT_EQ(links.mails[0].subject, "s");
}

}  // namespace
}  // namespace mu
