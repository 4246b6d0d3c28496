// Saving on Windows: the same promises as on Linux, with the ways a save
// fails there. A failure's reason must be the system's own text for the
// error that cause gives, in whatever language and wording the system has.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "export/dxf_export.h"
#include "tests/export/save_folder.h"
#include "tests/export/test_drawings.h"

namespace {

namespace fs = std::filesystem;

// Paths the way a person types them on Windows: backslashes between names.
std::string Windows(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::wstring WideOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }

using SaveOnWindows = SaveFolderTest;

TEST_F(SaveOnWindows, NewFileHoldsExactlyTheTextWithItsCrlfLineEnds) {
    const std::string path = Windows(folder_ + "/drawing.dxf");

    const ExportResult result = ExportDxf(path, WorkedExampleStore());

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
    const DWORD attributes = GetFileAttributesW(WideOf(path).c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << "the saved file is hidden";
}

TEST_F(SaveOnWindows, ReplacesALongerFileWhole) {
    const std::string path = Windows(folder_ + "/drawing.dxf");
    WriteBytes(path, std::string(10'000, 'x'));

    const ExportResult result = ExportDxf(path, WorkedExampleStore());

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

// Windows takes '/' between names as well as '\', and the two mixed.
TEST_F(SaveOnWindows, ForwardAndMixedSeparatorsReachTheSameFolder) {
    fs::create_directory(folder_ + "/inner");
    for (const std::string& path : {folder_ + "/inner/forward.dxf", Windows(folder_) + "\\inner/mixed.dxf"}) {
        const ExportResult result = ExportDxf(path, WorkedExampleStore());
        ASSERT_TRUE(result.ok) << result.error;
    }
    EXPECT_EQ(FileBytes(folder_ + "/inner/forward.dxf"), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(FileBytes(folder_ + "/inner/mixed.dxf"), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(Contents(folder_).size(), 3u) << "a temporary file was left behind";
}

TEST_F(SaveOnWindows, BareFileNameGoesToTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    const ExportResult result = ExportDxf("drawing.dxf", DrawingStore());
    fs::current_path(previous);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileBytes(folder_ + "/drawing.dxf"), FixtureBytes("empty.dxf"));
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

// The UTF-8 name reaches the system as the same characters, not as the bytes
// of a code page.
TEST_F(SaveOnWindows, NonAsciiFileNameIsSavedUnderThatName) {
    const std::string name = "Zeichnung \xC3\xA4\xC3\xB6\xC3\xBC \xE5\x9B\xB3.dxf";  // "Zeichnung äöü 図.dxf"
    const std::string path = Windows(folder_ + "/" + name);

    const ExportResult result = ExportDxf(path, WorkedExampleStore());

    ASSERT_TRUE(result.ok) << result.error;
    const fs::path expected = fs::path(folder_) / fs::path(std::u8string(name.begin(), name.end()));
    ASSERT_TRUE(fs::exists(expected)) << "no file named " << name;
    EXPECT_EQ(FileBytes(expected), FixtureBytes("worked_example.dxf"));
    EXPECT_EQ(Contents(folder_).size(), 1u) << "a temporary file was left behind";
}

// ---- Failures ----------------------------------------------------------------

// Where to save, what keeps the failure in force while saving, and what else
// the message must name, if anything.
struct Trap {
    std::string path;
    std::shared_ptr<void> restriction;
    std::string named;
};

struct FailureCase {
    const char* name;
    std::vector<std::string> expectedReasons;  // what the message may say went wrong
    std::function<Trap(const std::string& folder)> arrange;
};

// The system's text for `error` in UTF-8, as the save reports it.
std::string SystemText(DWORD error) {
    wchar_t text[512] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   std::size(text), nullptr);
    const std::u8string utf8 = fs::path(text).u8string();
    std::string reason(utf8.begin(), utf8.end());
    while (!reason.empty() && std::string_view("\r\n. ").find(reason.back()) != std::string_view::npos) {
        reason.pop_back();
    }
    return reason;
}

const std::string kIsAFolder = "Is a folder, not a file";

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// The new file is made in the target's folder, so that is where the save
// finds the folder missing.
Trap MissingFolder(const std::string& folder) {
    const std::string missing = Windows(folder + "/missing");
    return {missing + "\\drawing.dxf", nullptr, "creating a temporary file in \"" + missing + "\""};
}

Trap PathIsAFolder(const std::string& folder) {
    fs::create_directory(folder + "/drawing.dxf");
    WriteBytes(folder + "/drawing.dxf/inside.txt", kOldBytes);
    return {Windows(folder + "/drawing.dxf"), nullptr, ""};
}

Trap PathEndsInASeparator(const std::string& folder) { return {Windows(folder + "/"), nullptr, ""}; }

Trap ReadOnlyFile(const std::string& folder) {
    const std::string path = Windows(folder + "/drawing.dxf");
    WriteBytes(path, kOldBytes);
    SetFileAttributesW(WideOf(path).c_str(), FILE_ATTRIBUTE_READONLY);
    return {path, nullptr, ""};
}

// Another program holds the file open and lets others only read it, as
// editors and viewers often do: it may be neither written nor replaced.
// Windows checks sharing per open handle, so a handle of the test's own
// stands for the other program's.
Trap OpenWithoutSharing(const std::string& folder) {
    const std::string path = Windows(folder + "/drawing.dxf");
    WriteBytes(path, kOldBytes);
    HANDLE file = CreateFileW(WideOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << "could not hold the file open";
    return {path, std::shared_ptr<void>(file, [](HANDLE held) { CloseHandle(held); }), ""};
}

class SaveFailureOnWindows : public SaveFolderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureOnWindows, NamesThePathAndChangesNothing) {
    Trap trap = GetParam().arrange(folder_);
    const std::vector<std::string> before = Contents(folder_);

    const ExportResult result = ExportDxf(trap.path, WorkedExampleStore());

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find('"' + trap.path + '"'), std::string::npos) << result.error;
    const auto& reasons = GetParam().expectedReasons;
    EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(),
                            [&](const std::string& reason) { return result.error.find(reason) != std::string::npos; }))
        << result.error << "\nexpected one of: " << testing::PrintToString(reasons);
    EXPECT_NE(result.error.find(trap.named), std::string::npos) << result.error;
    trap.restriction.reset();
    EXPECT_EQ(Contents(folder_), before) << "the failed save changed the folder";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFailureOnWindows,
    testing::Values(FailureCase{"MissingFolder", {SystemText(ERROR_PATH_NOT_FOUND)}, MissingFolder},
                    FailureCase{"PathIsAFolder", {kIsAFolder}, PathIsAFolder},
                    FailureCase{"PathEndsInASeparator", {kIsAFolder}, PathEndsInASeparator},
                    FailureCase{"ReadOnlyFile", {SystemText(ERROR_ACCESS_DENIED)}, ReadOnlyFile},
                    // Windows refuses to replace a file in use with either.
                    FailureCase{"OpenWithoutSharing",
                                {SystemText(ERROR_SHARING_VIOLATION), SystemText(ERROR_ACCESS_DENIED)},
                                OpenWithoutSharing}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
