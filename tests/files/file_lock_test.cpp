// Lock files: one holder at a time, the file gone with its holder, and (on
// Linux) the lock let go when the holding process is killed.

#include "files/file_lock.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <utility>

#include "files/file_system.h"
#include "tests/export/save_folder.h"

namespace {

namespace fs = std::filesystem;

class FileLockTest : public SaveFolderTest {
protected:
    std::string LockPath() const { return JoinPath(folder_, ".autosave-test.lock"); }
};

TEST_F(FileLockTest, IsHeldByOneAtATimeAndGoesWithItsHolder) {
    LockAttempt first = TryLockFile(LockPath());
    ASSERT_TRUE(first.lock.held()) << first.error;
    EXPECT_TRUE(fs::exists(LockPath()));

    const LockAttempt second = TryLockFile(LockPath());
    EXPECT_FALSE(second.lock.held());
    EXPECT_TRUE(second.heldElsewhere) << second.error;

    // Moving the lock keeps it held.
    FileLock moved = std::move(first.lock);
    EXPECT_TRUE(moved.held());
    EXPECT_TRUE(TryLockFile(LockPath()).heldElsewhere);

    moved.RemoveAndRelease();
    EXPECT_FALSE(moved.held());
    EXPECT_FALSE(fs::exists(LockPath()));
    LockAttempt again = TryLockFile(LockPath());
    EXPECT_TRUE(again.lock.held()) << again.error;
}

TEST_F(FileLockTest, ALockFileLeftBehindIsFree) {
    WriteBytes(LockPath(), "");
    LockAttempt attempt = TryLockFile(LockPath());
    EXPECT_TRUE(attempt.lock.held()) << attempt.error;
}

TEST_F(FileLockTest, AMissingFolderIsNamedInTheError) {
    const std::string path = JoinPath(JoinPath(folder_, "missing"), "x.lock");
    const LockAttempt attempt = TryLockFile(path);
    EXPECT_FALSE(attempt.lock.held());
    EXPECT_FALSE(attempt.heldElsewhere);
    EXPECT_NE(attempt.error.find(path), std::string::npos) << attempt.error;
}

#ifndef _WIN32
// A process that holds the lock and is then killed outright: the lock is
// free once it is gone, and not before.
TEST_F(FileLockTest, IsFreeOnceItsProcessIsKilled) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LockAttempt attempt = TryLockFile(LockPath());
        const char byte = attempt.lock.held() ? '1' : '0';
        if (write(ready[1], &byte, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, '1') << "the child could not take the lock";
    EXPECT_TRUE(TryLockFile(LockPath()).heldElsewhere) << "the live child holds it";

    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    LockAttempt attempt = TryLockFile(LockPath());
    EXPECT_TRUE(attempt.lock.held()) << attempt.error;
}
#endif

}  // namespace
