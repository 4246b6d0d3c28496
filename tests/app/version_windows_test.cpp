// scrivel.exe's version resource, which Explorer shows in the file's
// properties: the project's version (CMake's project VERSION, the one place
// it is written), in US English and Windows-1252.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/app/windows_input.h"

namespace {

// Loads the whole version resource afresh for each test. A fatal failure in SetUp keeps the test
// body from running on an empty buffer.
class ProgramVersion : public testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring path = windows_test::BesideThisProgram(SCRIVEL_PROGRAM_FROM_TESTS);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "scrivel.exe has no version resource (error " << GetLastError() << ")";
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    }
    std::string Text(const wchar_t* block)
    {
        // VerQueryValueW points this into `data` rather than copying, so the buffer must stay
        // unchanged while the pointer is in use.
        void* value = nullptr;
        UINT length = 0;
        // A missing or empty entry becomes a readable mismatch in the caller's EXPECT_EQ.
        if (!VerQueryValueW(data.data(), block, &value, &length) || length == 0) return "(none)";
        const auto* text = static_cast<const wchar_t*>(value);
        return std::string(text, text + wcslen(text));
    }
    std::vector<BYTE> data;
};

TEST_F(ProgramVersion, NumbersAreTheProjectsVersion)
{
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // MAKELONG takes the low word first, so minor comes before major: 2.5 would give 0x00020005.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(SCRIVEL_PROJECT_VERSION_MINOR, SCRIVEL_PROJECT_VERSION_MAJOR));
    // The patch number fills the high word and the fourth number, in the low word, must be 0.
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, SCRIVEL_PROJECT_VERSION_PATCH));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
}

TEST_F(ProgramVersion, TextsAreInUsEnglishAndNameTheVersion)
{
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // One translation entry is two WORDs, language then code page, so 4 bytes must be there before
    // both are read.
    ASSERT_GE(length, 4u);
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);
    // The block's name is the same pair in hexadecimal: 0409, then 04E4, which is 1252.
    EXPECT_EQ(Text(L"\\StringFileInfo\\040904E4\\FileVersion"), SCRIVEL_PROJECT_VERSION);
    EXPECT_EQ(Text(L"\\StringFileInfo\\040904E4\\ProductVersion"), SCRIVEL_PROJECT_VERSION);
    EXPECT_EQ(Text(L"\\StringFileInfo\\040904E4\\ProductName"), "Scrivel");
}

}  // namespace
