// The plain file-system steps, on either system: making folders, listing a
// folder's regular files and reading a whole file, each with what it must do
// when the path is not what it expects.

#include "files/file_system.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/export/save_folder.h"

namespace {

namespace fs = std::filesystem;

// The file system's path for a UTF-8 path, to look at what the steps did.
fs::path Native(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// A fresh folder for each test, as the save tests have.
class FileSystemTest : public SaveFolderTest {
protected:
    std::string In(const std::string& relative) const { return JoinPath(folder_, relative); }
    void Write(const std::string& path, const std::string& bytes) const {
        std::ofstream(Native(path), std::ios::binary) << bytes;
    }
};

struct MakeFoldersCase {
    const char* name;
    const char* existingFile;  // made before, relative to the test's folder, or nullptr
    const char* existingFolder;
    const char* folder;  // to make, relative to the test's folder
    bool succeeds;
};

void PrintTo(const MakeFoldersCase& c, std::ostream* out) { *out << c.name; }

class MakeFoldersTest : public FileSystemTest, public testing::WithParamInterface<MakeFoldersCase> {};

TEST_P(MakeFoldersTest, MakesWhatIsMissingOrSaysWhyNot) {
    const MakeFoldersCase& c = GetParam();
    if (c.existingFolder) fs::create_directories(Native(In(c.existingFolder)));
    if (c.existingFile) Write(In(c.existingFile), "a file");
    const std::string folder = In(c.folder);
    const std::string failure = MakeFolders(folder);
    if (c.succeeds) {
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(fs::is_directory(Native(folder))) << folder;
    } else {
        EXPECT_NE(failure, "") << "no reason given";
        EXPECT_FALSE(fs::is_directory(Native(folder))) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, MakeFoldersTest,
    testing::Values(MakeFoldersCase{"Nested", nullptr, nullptr, "a/b/c", true},
                    MakeFoldersCase{"AlreadyThere", nullptr, "a/b", "a/b", true},
                    MakeFoldersCase{"BelowOneThatIsThere", nullptr, "a", "a/b/c", true},
                    MakeFoldersCase{"NonAscii", nullptr, nullptr, "\xc3\xa9t\xc3\xa9/\xe6\x97\xa5", true},
                    MakeFoldersCase{"AFileInItsPlace", "a", nullptr, "a", false},
                    MakeFoldersCase{"AFileAboveIt", "a", nullptr, "a/b/c", false}),
    [](const testing::TestParamInfo<MakeFoldersCase>& info) { return std::string(info.param.name); });

TEST_F(FileSystemTest, ListsTheRegularFilesAloneWithTheirNames) {
    Write(In("one.dxf"), "1");
    Write(In("\xc3\xa9t\xc3\xa9.dxf"), "2");
    Write(In(".hidden"), "3");
    fs::create_directory(Native(In("folder.dxf")));

    std::vector<std::string> names;
    for (const RegularFile& file : RegularFilesIn(folder_)) names.push_back(file.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "one.dxf", "\xc3\xa9t\xc3\xa9.dxf"}));

    EXPECT_TRUE(RegularFilesIn(In("missing")).empty());
    EXPECT_TRUE(RegularFilesIn(In("one.dxf")).empty()) << "a file is no folder";
}

TEST_F(FileSystemTest, ListsWhenEachFileWasLastWritten) {
    Write(In("older"), "1");
    const fs::path older = Native(In("older"));
    fs::last_write_time(older, fs::last_write_time(older) - std::chrono::hours(1));
    Write(In("newer"), "2");
    const std::vector<RegularFile> files = RegularFilesIn(folder_);
    ASSERT_EQ(files.size(), 2u);
    const bool olderFirst = files[0].name == "older";
    EXPECT_LT(files[olderFirst ? 0 : 1].modified, files[olderFirst ? 1 : 0].modified);
}

TEST_F(FileSystemTest, ReadsEveryByteOrSaysItCannot) {
    std::string bytes(100000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    bytes += "\r\nlast line without an end";
    Write(In("file"), bytes);

    std::string read = "left over";
    ASSERT_TRUE(ReadWholeFile(In("file"), read));
    EXPECT_EQ(read, bytes);

    Write(In("empty"), "");
    ASSERT_TRUE(ReadWholeFile(In("empty"), read));
    EXPECT_EQ(read, "");

    for (const std::string& unreadable : {In("missing"), folder_}) {
        read = "left over";
        EXPECT_FALSE(ReadWholeFile(unreadable, read)) << unreadable;
        EXPECT_EQ(read, "") << unreadable;
    }
}

// A folder named outside ASCII, set as the system sets it: through the wide
// environment on Windows, where the C library's getenv would give the name
// in the ANSI code page and lose what it cannot hold.
TEST(PathFromEnvironment, ReadsAFolderNamedOutsideAsciiWholeAndNothingWhenUnset) {
    const char* name = "SCRIVEL_TEST_FOLDER";
    const std::string folder = "/home/zo\xc3\xab/\xe6\x97\xa5\xe6\x9c\xac";  // zoë, 日本
#ifdef _WIN32
    ASSERT_TRUE(SetEnvironmentVariableW(L"SCRIVEL_TEST_FOLDER", L"/home/zo\u00eb/\u65e5\u672c"));
#else
    ASSERT_EQ(setenv(name, folder.c_str(), 1), 0);
#endif
    EXPECT_EQ(PathFromEnvironment(name), folder);
#ifdef _WIN32
    ASSERT_TRUE(SetEnvironmentVariableW(L"SCRIVEL_TEST_FOLDER", nullptr));
#else
    ASSERT_EQ(unsetenv(name), 0);
#endif
    EXPECT_EQ(PathFromEnvironment(name), std::nullopt);
}

}  // namespace
