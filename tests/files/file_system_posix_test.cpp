// The file-system steps that take what they find as untrusted input, on
// POSIX systems, where a path may name a named pipe, a device or a link:
// reading the program's own small files, making private folders and the
// permissions of what is made.

#include "files/file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/export/permission_bits.h"
#include "tests/export/save_folder.h"

namespace {

// A fresh folder, and no umask while a test runs.
class PosixFileSystemTest : public SaveFolderTest {
protected:
    std::string In(const std::string& name) const { return JoinPath(folder_, name); }

private:
    // A umask can take permission bits away from whatever is made, so the exact modes checked
    // below, and the 0755 folder that must be refused, need it out of the way.
    WithoutUmask noMask_;
};

// `make` gets the path to be read and the folder around it, for cases that need a second file.
// `bytes` is what the output string must hold afterwards, which is empty for each outcome but
// FoundFile::Read.
struct SmallFileCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& folder)> make;
    FoundFile expected;
    const char* bytes;
};
void PrintTo(const SmallFileCase& c, std::ostream* out) { *out << c.name; }

class ReadSmallFileTest : public PosixFileSystemTest, public testing::WithParamInterface<SmallFileCase> {};

// Each returns promptly: a named pipe with no writer or /dev/zero would
// otherwise hang the reader or fill its memory.
TEST_P(ReadSmallFileTest, ReadsOnlyASmallRegularFile) {
    const SmallFileCase& c = GetParam();
    const std::string path = In("list");
    c.make(path, folder_);
    // The string starts filled so that a refused or missing file must be seen to empty it;
    // starting empty, a reader that left it alone would pass too.
    std::string bytes = "left over";
    EXPECT_EQ(ReadSmallFile(path, 16, bytes), c.expected);
    EXPECT_EQ(bytes, c.bytes);
}

// The bound passed by the test is 16 and is inclusive: 16 bytes are read whole, while 17 give
// Unusable and no bytes, not the first 16.
INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, ReadSmallFileTest,
    testing::Values(
        SmallFileCase{"Missing", [](const std::string&, const std::string&) {}, FoundFile::Nothing, ""},
        SmallFileCase{"SmallFile", [](const std::string& p, const std::string&) { WriteBytes(p, "a\nb\n"); },
                      FoundFile::Read, "a\nb\n"},
        SmallFileCase{"AtTheBound",
                      [](const std::string& p, const std::string&) { WriteBytes(p, std::string(16, 'x')); },
                      FoundFile::Read, "xxxxxxxxxxxxxxxx"},
        SmallFileCase{"PastTheBound",
                      [](const std::string& p, const std::string&) { WriteBytes(p, std::string(17, 'x')); },
                      FoundFile::Unusable, ""},
        SmallFileCase{"Folder", [](const std::string& p, const std::string&) { mkdir(p.c_str(), 0700); },
                      FoundFile::Unusable, ""},
        SmallFileCase{"NamedPipe", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0600); },
                      FoundFile::Unusable, ""},
        SmallFileCase{"LinkToDevZero",
                      [](const std::string& p, const std::string&) { symlink("/dev/zero", p.c_str()); },
                      FoundFile::Unusable, ""},
        SmallFileCase{"LinkToAFile",
                      [](const std::string& p, const std::string& folder) {
                          // The link's target is relative, so it resolves within the link's own
                          // folder to a file of two bytes that would be read if named directly.
                          // The refusal is therefore about the link and not about what it leads
                          // to.
                          WriteBytes(JoinPath(folder, "other"), "a\n");
                          symlink("other", p.c_str());
                      },
                      FoundFile::Unusable, ""},
        SmallFileCase{"DanglingLink",
                      [](const std::string& p, const std::string&) { symlink("nowhere", p.c_str()); },
                      FoundFile::Unusable, ""}),
    [](const testing::TestParamInfo<SmallFileCase>& info) { return std::string(info.param.name); });

TEST_F(PosixFileSystemTest, FoldersAreMadeForTheirOwnerAlone) {
    // An empty string means success. Both levels are checked because the folder made on the way
    // must be as private as the last one.
    ASSERT_EQ(MakeFolders(In("a/b")), "");
    EXPECT_EQ(ModeOf(In("a")), 0700u);
    EXPECT_EQ(ModeOf(In("a/b")), 0700u);
}

TEST_F(PosixFileSystemTest, APrivateFolderIsRefusedWhenOthersMayLookInOrItIsALink) {
    ASSERT_EQ(MakePrivateFolder(In("own")), "");
    EXPECT_EQ(ModeOf(In("own")), 0700u);
    // Asking again must succeed, since a folder made by an earlier run is the usual case.
    EXPECT_EQ(MakePrivateFolder(In("own")), "") << "made before by the same user";

    // 0755 lets others list and enter the folder though they cannot write to it, and that is
    // enough for a refusal.
    ASSERT_EQ(mkdir(In("open").c_str(), 0755), 0);
    EXPECT_NE(MakePrivateFolder(In("open")), "");
    // The link leads to `own`, which was accepted above, so being a link is the one thing wrong
    // with it.
    ASSERT_EQ(symlink("own", In("link").c_str()), 0);
    EXPECT_NE(MakePrivateFolder(In("link")), "");
    WriteBytes(In("file"), "x");
    EXPECT_NE(MakePrivateFolder(In("file")), "");
}

TEST_F(PosixFileSystemTest, MovesAsideTheEntryItselfAndNeverOverAnother) {
    ASSERT_EQ(symlink("/dev/zero", In("link").c_str()), 0);
    EXPECT_EQ(MoveAside(In("link"), In("aside")), "");
    // lstat looks at the link itself where stat would follow it to the device. If nothing had
    // arrived at `aside`, the zeroed status would give mode 0 and the check would fail.
    EXPECT_TRUE(S_ISLNK([&] {
        struct stat status {};
        lstat(In("aside").c_str(), &status);
        return status.st_mode;
    }()));
    // A plain POSIX rename silently replaces an existing file, so the move has to refuse a taken
    // name by other means. Reading the file back shows that its one byte survived.
    WriteBytes(In("other"), "x");
    EXPECT_NE(MoveAside(In("aside"), In("other")), "");
    std::string bytes;
    EXPECT_EQ(ReadSmallFile(In("other"), 16, bytes), FoundFile::Read);
    EXPECT_EQ(bytes, "x");
}

}  // namespace
