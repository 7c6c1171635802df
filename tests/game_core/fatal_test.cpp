// The fatal-error road with its interceptor, and the process-end hooks.
#include "game/core/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

// The interceptor stands in for the fatal road: it records the message and throws FatalError so
// control leaves RuntimeError, and the test checks that the message arrives unchanged, exactly
// once.
TEST(Fatal, InterceptedRuntimeErrorCarriesTheMessage) {
  std::vector<std::string> seen;
  SetRuntimeErrorInterceptor([&](const std::string& message) {
    seen.push_back(message);
    throw FatalError(message);
  });
  try {
    RuntimeError("The following image failed to load: incbin::gfx/thrust.png");
    FAIL() << "RuntimeError returned";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "The following image failed to load: incbin::gfx/thrust.png");
  }
  EXPECT_EQ(seen.size(), 1u);
  // Clearing the interceptor puts the normal fatal road back for the tests that follow in this
  // process.
  SetRuntimeErrorInterceptor(nullptr);
}

TEST(FatalDeathTest, EndsTheProcessWithStatusOneAfterTheNoticeAndHooks) {
  // Threadsafe style runs the death test in a freshly started child, so the hooks and handler set
  // inside it never touch this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected stderr shows the order: the serious notice comes first, then the hooks newest
  // first, then exit status 1.
  EXPECT_EXIT(
      {
        platform::SetNoticeHandler([](const std::string& text, bool serious) {
          fprintf(stderr, "notice[%d]: %s\n", serious ? 1 : 0, text.c_str());
        });
        platform::AtProcessEnd([] { fprintf(stderr, "first hook\n"); });
        platform::AtProcessEnd([] { fprintf(stderr, "second hook\n"); });
        RuntimeError("The sound system failed to start");
      },
      ::testing::ExitedWithCode(1), "notice\\[1\\]: The sound system failed to start\nsecond hook\nfirst hook");
}

// An interceptor that returns is not allowed to let RuntimeError carry on, so the process must
// die; the empty pattern accepts any output.
TEST(FatalDeathTest, AnInterceptorThatReturnsAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SetRuntimeErrorInterceptor([](const std::string&) {});
        RuntimeError("Error in Dimensions of TARGB Create");
      },
      "");
}

// The second run adds nothing, because the first run uses up the hooks; only {2, 1} is recorded.
TEST(ProcessEnd, HooksRunOnceNewestFirst) {
  std::vector<int> order;
  platform::AtProcessEnd([&] { order.push_back(1); });
  platform::AtProcessEnd([&] { order.push_back(2); });
  platform::RunProcessEndHooks();
  platform::RunProcessEndHooks();
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(Notice, HandlerReplacesTheDefault) {
  std::string got;
  bool gotSerious = false;
  platform::SetNoticeHandler([&](const std::string& text, bool serious) {
    got = text;
    gotSerious = serious;
  });
  platform::Notify("hello", true);
  EXPECT_EQ(got, "hello");
  EXPECT_TRUE(gotSerious);
  platform::SetNoticeHandler(nullptr);
}

}  // namespace
