// The session's lock on the player's folder: on the folder itself, so it
// leaves no file and deleting files cannot undo it; handed on only as a
// descriptor on the same folder.
#include "host/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

// What a FolderLock taken in another process finds, as its exit status.
int StateInChild() {
  const pid_t child = fork();
  if (child == 0) {
    unsetenv(kFolderLockVariable);
    const FolderLock lock;
    _exit(static_cast<int>(lock.state()));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr int kHeld = static_cast<int>(FolderLock::State::Held);
constexpr int kBusy = static_cast<int>(FolderLock::State::Busy);

TEST(FolderLock, HoldsTheFolderItselfLeavingNoFileThatCouldBeDeleted) {
  const testing::TempWorkDir dir(false);
  unsetenv(kFolderLockVariable);
  {
    const FolderLock lock;
    ASSERT_EQ(lock.state(), FolderLock::State::Held);
    EXPECT_FALSE(lock.playerFolder());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    dir.WriteFile(".vextron.lock", "");
    std::filesystem::remove(dir.path() / ".vextron.lock");
    EXPECT_EQ(StateInChild(), kBusy);
    ASSERT_NE(std::getenv(kFolderLockVariable), nullptr);
  }
  EXPECT_EQ(std::getenv(kFolderLockVariable), nullptr);
  EXPECT_EQ(StateInChild(), kHeld);
}

TEST(FolderLock, AdoptsOnlyADescriptorOnItsOwnFolder) {
  const testing::TempWorkDir dir(false);
  dir.WriteFile(kPlayerFolderMark, "mark\n");
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
  const int file = ::open(kPlayerFolderMark, O_RDONLY);
  const int parent = ::open("..", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  struct Case {
    const char* text;
    bool adopted;
  };
  const std::string folderText = std::to_string(folder);
  const std::string fileText = std::to_string(file);
  const std::string parentText = std::to_string(parent);
  // The adopted descriptor is the lock's from then on, closed with it: last.
  const Case cases[] = {{fileText.c_str(), false},
                        {parentText.c_str(), false},
                        {"9999", false},
                        {"x3", false},
                        {"", false},
                        {folderText.c_str(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    setenv(kFolderLockVariable, c.text, 1);
    const FolderLock lock;
    ASSERT_EQ(lock.state(), FolderLock::State::Held);
    EXPECT_TRUE(lock.playerFolder());
    EXPECT_EQ(std::getenv(kFolderLockVariable) == std::string(c.text), c.adopted);
  }
  unsetenv(kFolderLockVariable);
  ::close(file);
  ::close(parent);
}

}  // namespace
}  // namespace vextron
