/*
 * Saves drawings with ExportDxf by the routes in kRoutes and compares the folder with what it
 * should hold. A successful save must give a fixture's exact bytes and leave no extra file. For a
 * failure, an arranging function builds a Trap, Contents is recorded, SaveBy runs, and Contents
 * must then be unchanged while the error names the path and the reason. The Trap's restriction has
 * to outlive both the save and the second look at the folder. Where a trap or a route cannot be
 * set up, the test is skipped instead of failing.
 */
#include "export/dxf_export.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "export/dxf_writer.h"
#include "tests/export/child_save.h"
#include "tests/export/restrictions.h"
#include "tests/export/save_folder.h"
#include "tests/export/test_drawings.h"

namespace {

namespace fs = std::filesystem;

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type that st_mode
// also carries. If stat fails, the test is marked as failed and the zeroed struct gives 0.
mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
    return info.st_mode & 07777;
}

// How the save reaches the disk: through an unnamed file, as on Linux file
// systems that have them, or through the named temporary file used where they
// cannot be made or named.
struct SaveRoute {
    // Becomes part of the test's name, so it must be unique and hold only characters GoogleTest
    // allows there.
    const char* name;
    // Prepares the child process that saves; nullptr saves in the test's own.
    std::string (*prepareChild)();
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const SaveRoute& route, std::ostream* out) { *out << route.name; }

const SaveRoute kRoutes[] = {
    {"UnnamedFile", nullptr},
    {"NamedFileWhereUnnamedFilesAreRefused", RefuseUnnamedFiles},
    {"NamedFileWhereProcIsMissing", HideProc},
};

// ExportDxf by `route`; `skip` says why the route cannot be taken here.
ChildSave SaveBy(const SaveRoute& route, const std::string& path, const DrawingStore& store) {
    // The empty first member is `skip`: saving in the test's own process needs no preparation that
    // could fail.
    if (route.prepareChild == nullptr) return {"", ExportDxf(path, store)};
    return SaveInChild(route.prepareChild, path, store);
}

class SaveOnRoute : public SaveFolderTest, public testing::WithParamInterface<SaveRoute> {};

TEST_P(SaveOnRoute, NewFileHoldsExactlyTheTextWithTheUsualPermissions) {
    const std::string path = folder_ + "/drawing.dxf";
    // The umask belongs to the whole process, so it is put back before a skip or a failed
    // assertion can leave the test.
    const mode_t savedMask = umask(027);
    const ChildSave saved = SaveBy(GetParam(), path, WorkedExampleStore());
    umask(savedMask);
    if (!saved.skip.empty()) GTEST_SKIP() << "cannot take this route here: " << saved.skip;
    const ExportResult& result = saved.result;

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    // A new file's usual 0666 without the bits of the mask 027 is 0640.
    EXPECT_EQ(PermissionsOf(path), 0640u);
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

TEST_P(SaveOnRoute, ReplacesALongerFileWholeAndKeepsItsPermissions) {
    const std::string path = folder_ + "/drawing.dxf";
    // An old x left after the new text would show in the comparison of bytes.
    WriteBytes(path, std::string(10'000, 'x'));
    // Under the common umask 022 a new file would get 0644, so finding 0604 afterwards shows that
    // the old file's mode was carried over.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);

    const ChildSave saved = SaveBy(GetParam(), path, WorkedExampleStore());
    if (!saved.skip.empty()) GTEST_SKIP() << "cannot take this route here: " << saved.skip;
    const ExportResult& result = saved.result;

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(PermissionsOf(path), 0604u);
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

// The link itself is replaced; the file it named stays as it was.
TEST_P(SaveOnRoute, ReplacesASymbolicLinkToAFileByTheNewFile) {
    const std::string path = folder_ + "/drawing.dxf";
    const std::string linked = folder_ + "/elsewhere.dxf";
    WriteBytes(linked, kOldBytes);
    // The target is relative and resolves in the link's own folder, wherever the test runs.
    ASSERT_EQ(symlink("elsewhere.dxf", path.c_str()), 0) << std::strerror(errno);

    const ChildSave saved = SaveBy(GetParam(), path, WorkedExampleStore());
    if (!saved.skip.empty()) GTEST_SKIP() << "cannot take this route here: " << saved.skip;
    const ExportResult& result = saved.result;

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(FileBytes(linked), kOldBytes);
    // The new drawing and the file the link named.
    EXPECT_EQ(Contents(folder_).size(), 2u) << "a temporary file was left behind";
}

TEST_P(SaveOnRoute, BareFileNameGoesToTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    // The current folder is also shared by the whole process. It is restored before the checks,
    // which can return early, and before TearDown removes the folder.
    fs::current_path(folder_);
    const ChildSave saved = SaveBy(GetParam(), "drawing.dxf", DrawingStore());
    fs::current_path(previous);
    if (!saved.skip.empty()) GTEST_SKIP() << "cannot take this route here: " << saved.skip;
    const ExportResult& result = saved.result;

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(folder_ + "/drawing.dxf"), FixtureBytes("empty.dxf"));
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Routes, SaveOnRoute, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<SaveRoute>& info) { return info.param.name; });

// ---- Failures ----------------------------------------------------------------

// What a failure case sets up: where to save, what keeps the failure in force
// while saving, and why the case cannot run here, if it cannot.
struct Trap {
    std::string path;
    // Made from a shared_ptr to the real type, it keeps that type's deleter, so the right
    // destructor runs even through void. It is null when the files alone cause the failure.
    std::shared_ptr<void> restriction;
    // Not empty means that the test is skipped with this text; the path is then not used.
    std::string skip;
};

struct FailureCase {
    const char* name;
    // Searched for as a part of the message, so the message may say more around it.
    std::string expectedReason;  // what the message must say went wrong
    std::function<Trap(const std::string& folder)> arrange;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

Trap MissingFolder(const std::string& folder) { return {folder + "/missing/drawing.dxf", nullptr, ""}; }

// The file inside lets the later comparison notice a folder that was emptied or replaced.
Trap PathIsAFolder(const std::string& folder) {
    fs::create_directory(folder + "/drawing.dxf");
    WriteBytes(folder + "/drawing.dxf/inside.txt", kOldBytes);
    return {folder + "/drawing.dxf", nullptr, ""};
}

// The old drawing is written before the folder is locked, as an ordinary user could not create it
// afterwards. Mode 0555 still allows listing and entering, which Contents needs.
Trap ReadOnlyFolder(const std::string& folder) {
    const std::string locked = folder + "/locked";
    fs::create_directory(locked);
    WriteBytes(locked + "/drawing.dxf", kOldBytes);
    chmod(locked.c_str(), 0555);
    auto overrides = std::make_shared<WithoutOverrides>();
    return {locked + "/drawing.dxf", overrides, overrides->failure()};
}

// The folder stays writable, and a rename asks for write permission only there. The EACCES
// expected here therefore has to come from the file's own mode, which a plain rename would pass
// over.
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
    // The sticky bit lets the folder's owner replace files too, so the folder must change hands as
    // well as the file.
    if (chown(shared.c_str(), kNobody, kNobody) != 0 || chown(path.c_str(), kNobody, kNobody) != 0) {
        return {"", nullptr, std::string("chown: ") + std::strerror(errno)};
    }
    chmod(shared.c_str(), 01777);
    // Writable by everybody, so that the file's mode is no reason to refuse and the EPERM expected
    // is that of the rename.
    chmod(path.c_str(), 0666);
    // Must come last: without the ownership override, the chmod calls above would fail on files
    // that now belong to another user.
    auto overrides = std::make_shared<WithoutOverrides>(/*ownership=*/true);
    return {path, overrides, overrides->failure()};
}

Trap DiskFull(const std::string& folder) {
    const std::string disk = folder + "/disk";
    fs::create_directory(disk);
    // Mounted before the files are written, since a mount hides what the folder held until then. A
    // tmpfs hands out whole pages: with pages of 4096 bytes, the 26 old bytes take one and the
    // filler the other, which uses up all 8192 and leaves none for the new file's text.
    auto smallDisk = std::make_shared<SmallDisk>(disk, 8192);
    if (!smallDisk->failure().empty()) return {"", nullptr, smallDisk->failure()};
    WriteBytes(disk + "/drawing.dxf", kOldBytes);
    WriteBytes(disk + "/filler", std::string(4096, 'f'));
    return {disk + "/drawing.dxf", smallDisk, ""};
}

// Something that is not a regular file at the path: replacing it would
// silently cut off whoever reads or writes there.
Trap NamedPipe(const std::string& folder) {
    const std::string path = folder + "/drawing.dxf";
    if (mkfifo(path.c_str(), 0644) != 0) return {"", nullptr, std::string("mkfifo: ") + std::strerror(errno)};
    return {path, nullptr, ""};
}

Trap Socket(const std::string& folder) {
    const std::string path = folder + "/drawing.dxf";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return {"", nullptr, "the folder's path is too long for a socket"};
    // Copies no terminating zero. The length check above leaves at least one byte free, and the
    // address was zeroed, so the path still ends in one.
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // It is bind that creates the socket file.
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Taken before close, which may change errno, and used only when `bound` is false.
    const std::string reason = std::string("socket: ") + std::strerror(errno);
    if (fd >= 0) close(fd);  // the socket file stays
    return {bound ? path : "", nullptr, bound ? "" : reason};
}

Trap Device(const std::string& folder) {
    const std::string path = folder + "/drawing.dxf";
    // Making a device node needs CAP_MKNOD, so ordinary users get the skip.
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {  // like /dev/null
        return {"", nullptr, std::string("mknod: ") + std::strerror(errno)};
    }
    return {path, nullptr, ""};
}

// A symbolic link is followed: what it names decides.
Trap LinkToANamedPipe(const std::string& folder) {
    const std::string pipe = folder + "/pipe";
    const std::string path = folder + "/drawing.dxf";
    if (mkfifo(pipe.c_str(), 0644) != 0) return {"", nullptr, std::string("mkfifo: ") + std::strerror(errno)};
    symlink("pipe", path.c_str());
    return {path, nullptr, ""};
}

// The old bytes are written before the limit starts. A write that crosses it stores only what fits
// up to byte 300 and returns that count; the next one fails with EFBIG. The save meets the error
// only if it goes on after a short write, and only while the worked example is longer than 300
// bytes.
Trap WriteCutShort(const std::string& folder) {
    const std::string path = folder + "/drawing.dxf";
    WriteBytes(path, kOldBytes);
    auto limit = std::make_shared<FileSizeLimit>(300);
    return {path, limit, limit->failure()};
}

class SaveFailure : public SaveFolderTest, public testing::WithParamInterface<std::tuple<FailureCase, SaveRoute>> {};

TEST_P(SaveFailure, NamesThePathAndChangesNothing) {
    const auto& [failure, route] = GetParam();
    Trap trap = failure.arrange(folder_);
    if (!trap.skip.empty()) GTEST_SKIP() << "cannot set up this failure here: " << trap.skip;
    // Recorded after arranging, so that the trap's own files count as the state to preserve.
    const std::vector<std::string> before = Contents(folder_);

    const ChildSave saved = SaveBy(route, trap.path, WorkedExampleStore());
    if (!saved.skip.empty()) GTEST_SKIP() << "cannot take this route here: " << saved.skip;

    const ExportResult& result = saved.result;
    EXPECT_FALSE(result.ok);
    // The path must stand in double quotes, exactly as it was passed in.
    EXPECT_NE(result.error.find('"' + trap.path + '"'), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(failure.expectedReason), std::string::npos) << result.error;
    EXPECT_EQ(Contents(folder_), before) << "the failed save changed the folder";
    // Released only after the comparison: the files on a SmallDisk live in the mount and would be
    // missing from the list once it is gone.
    trap.restriction.reset();
}

// Follows the kind of file in the message, as in "socket, not a regular file".
const std::string kNotARegularFile = ", not a regular file";

INSTANTIATE_TEST_SUITE_P(
    Modes, SaveFailure,
    testing::Combine(
        testing::Values(FailureCase{"MissingFolder", std::strerror(ENOENT), MissingFolder},
                        FailureCase{"PathIsAFolder", std::strerror(EISDIR), PathIsAFolder},
                        FailureCase{"ReadOnlyFolder", std::strerror(EACCES), ReadOnlyFolder},
                        FailureCase{"ReadOnlyFile", std::strerror(EACCES), ReadOnlyFile},
                        FailureCase{"RenameRefused", std::strerror(EPERM), RenameRefused},
                        FailureCase{"DiskFull", std::strerror(ENOSPC), DiskFull},
                        FailureCase{"WriteCutShort", std::strerror(EFBIG), WriteCutShort},
                        FailureCase{"NamedPipe", "named pipe (FIFO)" + kNotARegularFile, NamedPipe},
                        FailureCase{"Socket", "socket" + kNotARegularFile, Socket},
                        FailureCase{"Device", "character device" + kNotARegularFile, Device},
                        FailureCase{"LinkToANamedPipe", "named pipe (FIFO)" + kNotARegularFile,
                                    LinkToANamedPipe}),
        testing::ValuesIn(kRoutes)),
    [](const testing::TestParamInfo<std::tuple<FailureCase, SaveRoute>>& info) {
        // Eleven failures by three routes make 33 tests, with names such as DiskFull_UnnamedFile.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
