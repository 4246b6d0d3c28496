// The state folder's own files taken as untrusted input, and the privacy of
// what is kept there, on POSIX systems: whatever stands where the list of
// copies told about should be, the copies are told about once and the
// program goes on; folders and copies are their owner's alone.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "export/emergency_copy.h"
#include "files/file_system.h"
#include "tests/export/permission_bits.h"
#include "tests/export/save_folder.h"
#include "tests/export/test_drawings.h"

namespace {

// tm_year counts from 1900 and tm_mon from 0, so 11 is the twelfth month. The braces zero the
// remaining fields, so minutes and seconds are 0 and the time given to a copy does not depend on
// the clock.
std::tm At(int hour) {
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 14;
    when.tm_hour = hour;
    return when;
}

// `make` gets the full path of the list and puts something there that is not a usable list.
struct OddListCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};
void PrintTo(const OddListCase& c, std::ostream* out) { *out << c.name; }

class OddToldList : public SaveFolderTest, public testing::WithParamInterface<OddListCase> {};

TEST_P(OddToldList, CountsAsEmptyAndTheCopiesAreToldAboutOnce) {
    // The copy is kept before the odd entry is put in place, so there is exactly one copy to tell
    // about. The second take must give 0, which needs the first to have got its record down in
    // spite of what stood at that path.
    ASSERT_TRUE(KeepEmergencyCopy(WorkedExampleStore(), folder_, At(9)).ok);
    GetParam().make(JoinPath(folder_, ".told-about"));
    EXPECT_EQ(TakeUntoldEmergencyCopies(folder_).count, 1);
    EXPECT_EQ(TakeUntoldEmergencyCopies(folder_).count, 0) << "told again at the next start";
}

INSTANTIATE_TEST_SUITE_P(
    WhatIsThere, OddToldList,
    testing::Values(OddListCase{"NamedPipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }},
                    OddListCase{"LinkToDevZero", [](const std::string& p) { symlink("/dev/zero", p.c_str()); }},
                    OddListCase{"Folder", [](const std::string& p) { mkdir(p.c_str(), 0700); }},
                    OddListCase{"FolderWithSomethingInIt",
                                [](const std::string& p) {
                                    // A folder with an entry in it cannot be cleared away by a
                                    // plain rmdir, unlike the empty one in the case before.
                                    mkdir(p.c_str(), 0700);
                                    WriteBytes(JoinPath(p, "x"), "x");
                                }},
                    OddListCase{"TooLarge", [](const std::string& p) { WriteBytes(p, std::string(2 << 20, 'x')); }}),
    [](const testing::TestParamInfo<OddListCase>& info) { return std::string(info.param.name); });

class PrivateCopies : public SaveFolderTest {
private:
    // With a umask such as 077 a folder asked for with 0777 would still come out as 0700 and hide
    // a wrong mode in the code under test.
    WithoutUmask noMask_;
};

TEST_F(PrivateCopies, FoldersAndCopiesAreTheirOwnersAloneWhateverTheUmask) {
    // Neither folder is there yet, so the mode checks cover the parent made on the way as well as
    // the folder that was asked for.
    const std::string state = JoinPath(folder_, "state");
    const std::string folder = JoinPath(state, "scrivel");
    const EmergencyCopyResult result = KeepEmergencyCopy(WorkedExampleStore(), folder, At(9));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ModeOf(state), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(ModeOf(result.path), 0600u);
}

TEST_F(PrivateCopies, AFolderInTheTemporaryFolderThatOthersMayOpenIsPassedOver) {
    const std::string open = JoinPath(folder_, "scrivel-open");
    // This mode comes out as 0777 because the fixture cleared the umask; under 077 the folder
    // would be private and a fair choice.
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    const std::string own = JoinPath(folder_, "scrivel-own");
    const EmergencyCopyResult result =
        KeepEmergencyCopyInTheFirstPlaceThatTakesIt(WorkedExampleStore(), {{open, true}, {own, true}}, At(9));
    ASSERT_TRUE(result.ok) << result.error;
    // rfind with position 0 can match at the start alone, so this asks whether the path begins
    // with `own`. Neither folder name is a prefix of the other.
    EXPECT_EQ(result.path.rfind(own, 0), 0u) << result.path;
    EXPECT_EQ(ModeOf(own), 0700u);
}

}  // namespace
