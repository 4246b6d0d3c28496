#include "export/dxf_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "export/dxf_writer.h"
#include "tests/export/restrictions.h"
#include "tests/export/test_drawings.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
    return info.st_mode & 07777;
}

// Everything below `folder`, with each file's bytes: what a failed save must
// leave exactly as it was, temporary files included.
std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().string();
        if (entry.is_regular_file()) line += " = " + FileBytes(entry.path().string());
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Each test saves into a fresh folder of its own.
class Save : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "scrivel-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder_ = pattern;
    }

    void TearDown() override {
        // Undo read-only folders so that everything can be removed.
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
        }
        fs::remove_all(folder_);
    }

    std::string folder_;
};

TEST_F(Save, NewFileHoldsExactlyTheTextWithTheUsualPermissions) {
    const std::string path = folder_ + "/drawing.dxf";
    const mode_t savedMask = umask(027);
    const ExportResult result = ExportDxf(path, WorkedExampleStore());
    umask(savedMask);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(PermissionsOf(path), 0640u);
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

TEST_F(Save, ReplacesALongerFileWholeAndKeepsItsPermissions) {
    const std::string path = folder_ + "/drawing.dxf";
    WriteBytes(path, std::string(10'000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);

    const ExportResult result = ExportDxf(path, WorkedExampleStore());

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(PermissionsOf(path), 0604u);
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

TEST_F(Save, BareFileNameGoesToTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    const ExportResult result = ExportDxf("drawing.dxf", DrawingStore());
    fs::current_path(previous);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(folder_ + "/drawing.dxf"), FixtureBytes("empty.dxf"));
}

// ---- Failures ----------------------------------------------------------------

// What a failure case sets up: where to save, what keeps the failure in force
// while saving, and why the case cannot run here, if it cannot.
struct Trap {
    std::string path;
    std::shared_ptr<void> restriction;
    std::string skip;
};

struct FailureCase {
    const char* name;
    int expectedError;  // the errno whose text the message must carry
    std::function<Trap(const std::string& folder)> arrange;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const std::string kOldBytes = "the drawing saved before\r\n";

Trap MissingFolder(const std::string& folder) { return {folder + "/missing/drawing.dxf", nullptr, ""}; }

Trap PathIsAFolder(const std::string& folder) {
    fs::create_directory(folder + "/drawing.dxf");
    WriteBytes(folder + "/drawing.dxf/inside.txt", kOldBytes);
    return {folder + "/drawing.dxf", nullptr, ""};
}

Trap ReadOnlyFolder(const std::string& folder) {
    const std::string locked = folder + "/locked";
    fs::create_directory(locked);
    WriteBytes(locked + "/drawing.dxf", kOldBytes);
    chmod(locked.c_str(), 0555);
    auto overrides = std::make_shared<WithoutOverrides>();
    return {locked + "/drawing.dxf", overrides, overrides->failure()};
}

Trap ReadOnlyFile(const std::string& folder) {
    const std::string path = folder + "/drawing.dxf";
    WriteBytes(path, kOldBytes);
    chmod(path.c_str(), 0444);
    auto overrides = std::make_shared<WithoutOverrides>();
    return {path, overrides, overrides->failure()};
}

// In a shared folder with the sticky bit (like /tmp) only a file's owner may
// replace it, even when everybody may write to it: creating and writing the
// new file works, the rename is refused.
Trap RenameRefused(const std::string& folder) {
    if (geteuid() != 0) return {"", nullptr, "needs root to give a file to another user"};
    constexpr uid_t kNobody = 65534;
    const std::string shared = folder + "/shared";
    const std::string path = shared + "/drawing.dxf";
    fs::create_directory(shared);
    WriteBytes(path, kOldBytes);
    if (chown(shared.c_str(), kNobody, kNobody) != 0 || chown(path.c_str(), kNobody, kNobody) != 0) {
        return {"", nullptr, std::string("chown: ") + std::strerror(errno)};
    }
    chmod(shared.c_str(), 01777);
    chmod(path.c_str(), 0666);
    auto overrides = std::make_shared<WithoutOverrides>(/*ownership=*/true);
    return {path, overrides, overrides->failure()};
}

Trap DiskFull(const std::string& folder) {
    const std::string disk = folder + "/disk";
    fs::create_directory(disk);
    auto smallDisk = std::make_shared<SmallDisk>(disk, 8192);
    if (!smallDisk->failure().empty()) return {"", nullptr, smallDisk->failure()};
    WriteBytes(disk + "/drawing.dxf", kOldBytes);
    WriteBytes(disk + "/filler", std::string(4096, 'f'));
    return {disk + "/drawing.dxf", smallDisk, ""};
}

Trap WriteCutShort(const std::string& folder) {
    const std::string path = folder + "/drawing.dxf";
    WriteBytes(path, kOldBytes);
    auto limit = std::make_shared<FileSizeLimit>(300);
    return {path, limit, limit->failure()};
}

class SaveFailure : public Save, public testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, NamesThePathAndChangesNothing) {
    const FailureCase& failure = GetParam();
    Trap trap = failure.arrange(folder_);
    if (!trap.skip.empty()) GTEST_SKIP() << "cannot set up this failure here: " << trap.skip;
    const std::vector<std::string> before = Contents(folder_);

    const ExportResult result = ExportDxf(trap.path, WorkedExampleStore());

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find('"' + trap.path + '"'), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(std::strerror(failure.expectedError)), std::string::npos) << result.error;
    EXPECT_EQ(Contents(folder_), before) << "the failed save changed the folder";
    trap.restriction.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SaveFailure,
    testing::Values(FailureCase{"MissingFolder", ENOENT, MissingFolder},
                    FailureCase{"PathIsAFolder", EISDIR, PathIsAFolder},
                    FailureCase{"ReadOnlyFolder", EACCES, ReadOnlyFolder},
                    FailureCase{"ReadOnlyFile", EACCES, ReadOnlyFile},
                    FailureCase{"RenameRefused", EPERM, RenameRefused},
                    FailureCase{"DiskFull", ENOSPC, DiskFull},
                    FailureCase{"WriteCutShort", EFBIG, WriteCutShort}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
