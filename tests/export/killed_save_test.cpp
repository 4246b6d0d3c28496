// A save killed while it writes leaves nothing behind: the new file has no
// name until it is complete, so the folder holds only what it held before.
//
// The child process that saves is stopped at a chosen byte of its write: a
// file size limit makes the system signal it (SIGXFSZ) when the write reaches
// that byte, and its handler stops the process there. The test then looks at
// the folder, kills the child and looks again.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "export/dxf_export.h"
#include "export/dxf_writer.h"
#include "export/emergency_copy.h"
#include "tests/export/save_folder.h"
#include "tests/export/test_drawings.h"

namespace {

namespace fs = std::filesystem;

void StopHere(int) { raise(SIGSTOP); }

// In the child: stops the process when a write reaches byte `stopAt` of a
// file, before that byte is written.
void StopWhenAFileReaches(rlim_t stopAt) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = stopAt;
    setrlimit(RLIMIT_FSIZE, &limit);
    struct sigaction action {};
    action.sa_handler = StopHere;
    sigaction(SIGXFSZ, &action, nullptr);
}

// The size of the file without a name in `folder` that `process` holds open,
// or -1 when it holds none. Such a file shows in /proc as
// "<folder>/#<inode> (deleted)".
long long UnnamedFileSize(pid_t process, const std::string& folder) {
    const std::string descriptors = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(descriptors, error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        const std::string deleted = " (deleted)";
        if (target.rfind(folder + "/#", 0) == 0 && target.size() > deleted.size() &&
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
            struct stat info {};
            if (stat(entry.path().c_str(), &info) == 0) return info.st_size;
        }
    }
    return -1;
}

// Forks a child that runs `write` with its writes stopped at byte `stopAt`
// of a file, and waits until it has stopped there. Returns the child, or -1
// with the failure recorded.
template <typename Write>
pid_t StartStoppedWriter(long long stopAt, Write&& write) {
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        StopWhenAFileReaches(static_cast<rlim_t>(stopAt));
        write();
        _exit(0);  // not reached when the write stops as planned
    }
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
        ADD_FAILURE() << "the writing child was to stop at byte " << stopAt << ", but ended with status "
                      << status;
        return -1;
    }
    return child;
}

enum class Where { FirstByte, Middle, LastByte };

const char* NameOf(Where where) {
    switch (where) {
        case Where::FirstByte: return "AtTheFirstByte";
        case Where::Middle: return "Midway";
        case Where::LastByte: return "AtTheLastByte";
    }
    return "";
}

void PrintTo(Where where, std::ostream* out) { *out << NameOf(where); }

// Parameters: whether a file is at the path already, and where the write stops.
class KilledSave : public SaveFolderTest,
                   public testing::WithParamInterface<std::tuple<bool, Where>> {};

TEST_P(KilledSave, LeavesNothingButWhatWasThere) {
    const auto [replacing, where] = GetParam();
    const std::string path = folder_ + "/drawing.dxf";
    if (replacing) WriteBytes(path, kOldBytes);
    const std::vector<std::string> before = Contents(folder_);
    const DrawingStore store = WorkedExampleStore();
    const long long size = static_cast<long long>(DxfTextOf(store).size());
    const long long stopAt = where == Where::FirstByte ? 0 : where == Where::Middle ? size / 2 : size - 1;

    const pid_t child = StartStoppedWriter(stopAt, [&] { ExportDxf(path, store); });
    ASSERT_GT(child, 0);
    int status = 0;

    const long long written = UnnamedFileSize(child, folder_);
    const std::vector<std::string> whileStopped = Contents(folder_);
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_EQ(written, stopAt) << "the child did not stop in the middle of writing a file without a name";
    EXPECT_EQ(whileStopped, before) << "the file being written has a name in the folder";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(Contents(folder_), before) << "the killed save left something behind";
}

std::string Name(const testing::TestParamInfo<std::tuple<bool, Where>>& info) {
    const auto [replacing, where] = info.param;
    return std::string(replacing ? "ReplacingAFile" : "NewFile") + "_" + NameOf(where);
}

INSTANTIATE_TEST_SUITE_P(Stops, KilledSave,
                         testing::Combine(testing::Bool(),
                                          testing::Values(Where::FirstByte, Where::Middle, Where::LastByte)),
                         Name);

// The emergency copy, written as the program ends, may be cut short too (a
// second signal, SIGKILL after a session's grace time): the state folder then
// holds no half copy, and the copies kept before are unchanged.
class KilledEmergencyCopy : public SaveFolderTest, public testing::WithParamInterface<std::tuple<int, Where>> {};

TEST_P(KilledEmergencyCopy, LeavesNoHalfCopy) {
    const auto [signalNumber, where] = GetParam();
    std::tm when{};
    when.tm_year = 126;
    when.tm_mday = 1;
    WriteBytes(folder_ + "/" + EmergencyCopyName(when, 1), kOldBytes);
    const std::vector<std::string> before = Contents(folder_);
    const DrawingStore store = WorkedExampleStore();
    const long long size = static_cast<long long>(DxfTextOf(store).size());
    const long long stopAt = where == Where::FirstByte ? 0 : where == Where::Middle ? size / 2 : size - 1;

    const pid_t child = StartStoppedWriter(stopAt, [&] { KeepEmergencyCopy(store, folder_, when); });
    ASSERT_GT(child, 0);
    int status = 0;
    const long long written = UnnamedFileSize(child, folder_);
    kill(child, signalNumber);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_EQ(written, stopAt) << "the child did not stop in the middle of writing a file without a name";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "status " << status;
    EXPECT_EQ(Contents(folder_), before) << "the killed copy left something behind";
}

std::string CopyName(const testing::TestParamInfo<std::tuple<int, Where>>& info) {
    const auto [signalNumber, where] = info.param;
    return std::string(signalNumber == SIGKILL ? "SIGKILL" : "SIGTERM") + "_" + NameOf(where);
}

INSTANTIATE_TEST_SUITE_P(Stops, KilledEmergencyCopy,
                         testing::Combine(testing::Values(SIGKILL, SIGTERM),
                                          testing::Values(Where::FirstByte, Where::Middle, Where::LastByte)),
                         CopyName);

}  // namespace
