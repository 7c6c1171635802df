// Process services: the executable's folder, standard output, the heap count.
#include "platform/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

TEST(System, ChangeToExecutableFolder) {
  const auto before = std::filesystem::current_path();
  // Starting from / ensures the check fails unless the call really changes the folder.
  ASSERT_EQ(chdir("/"), 0);
  ASSERT_TRUE(platform::ChangeToExecutableFolder());
  // On Linux, /proc/self/exe links to the running binary.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(std::filesystem::current_path(), exe.parent_path());
  // The starting folder is restored so later tests see it unchanged.
  std::filesystem::current_path(before);
}

TEST(System, PrintWritesOneLine) {
  ::testing::internal::CaptureStdout();
  platform::Print("level 3");
  platform::Print("");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "level 3\n\n");
}

TEST(System, AllocatedMemoryCountsTheHeap) {
  const int64_t before = platform::AllocatedMemory();
  // 8 << 20 bytes is 8 MiB. Writing one byte keeps the block in use.
  auto block = std::make_unique<char[]>(8 << 20);
  block[0] = 1;
  EXPECT_GE(platform::AllocatedMemory() - before, int64_t{8 << 20});
}

}  // namespace
