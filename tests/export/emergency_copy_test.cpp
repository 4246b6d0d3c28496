// The emergency copy in files alone: where it goes, what it is called, that
// it holds what Save writes and never takes an existing name, that a folder
// it cannot use is named in the error, and which copies the next start tells
// of.

#include "export/emergency_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/dxf_writer.h"
#include "files/file_system.h"
#include "tests/export/save_folder.h"
#include "tests/export/test_drawings.h"

namespace {

// A failed read is not reported here: it can show only when a test compares the bytes that come
// back.
std::string Read(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// Takes the numbers as a person writes them. std::tm counts years from 1900 and months from 0, so
// 2026 and 12 are stored as 126 and 11. The weekday, day of the year and daylight saving fields
// stay zero, as nothing here normalises the time.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

// A null pointer stands for a variable that is not set, as distinct from "", which is set but
// empty. An expected "" means that there is no folder to use.
struct FolderCase {
    const char* xdgStateHome;
    const char* home;
    const char* expected;
};

TEST(EmergencyCopyFolder, FollowsTheXdgRulesThenHome) {
    const FolderCase cases[] = {
        {"/state", "/home/ann", "/state/scrivel"},
        {nullptr, "/home/ann", "/home/ann/.local/state/scrivel"},
        {"", "/home/ann", "/home/ann/.local/state/scrivel"},
        // A relative XDG_STATE_HOME is to be ignored.
        {"state", "/home/ann", "/home/ann/.local/state/scrivel"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const FolderCase& c : cases) {
        // The message writes a null as (unset), so that a failing case with an unset variable can
        // be told from one with an empty variable.
        EXPECT_EQ(StateFolderFromXdg(c.xdgStateHome, c.home), c.expected)
            << "XDG_STATE_HOME=" << (c.xdgStateHome ? c.xdgStateHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
    // The value comes in as an argument, so the Windows form, with backslashes and a capital S, is
    // tested without changing the environment.
    EXPECT_EQ(StateFolderFromLocalAppData("C:\\Users\\ann\\AppData\\Local"), "C:\\Users\\ann\\AppData\\Local\\Scrivel");
    EXPECT_EQ(StateFolderFromLocalAppData(nullptr), "");
}

TEST(EmergencyCopyName, IsTheLocalTimeWithACounterForTakenNames) {
    const std::tm when = At(2026, 12, 4, 7, 3, 5);
    // Counter 1 adds no suffix, while 2 adds "-2". One-digit fields are padded, so 7:03:05 becomes
    // 07-03-05 and names without a counter sort as text in order of time.
    EXPECT_EQ(EmergencyCopyName(when, 1), "unsaved-2026-12-04-07-03-05.dxf");
    EXPECT_EQ(EmergencyCopyName(when, 2), "unsaved-2026-12-04-07-03-05-2.dxf");
    EXPECT_EQ(EmergencyCopyName(At(2027, 1, 31, 23, 59, 59), 12), "unsaved-2027-01-31-23-59-59-12.dxf");
}

class KeepEmergencyCopyTest : public SaveFolderTest {};

TEST_F(KeepEmergencyCopyTest, WritesWhatSaveWritesIntoFoldersItMakes) {
    const DrawingStore store = WorkedExampleStore();
    // The test makes neither "state" nor "scrivel", so the copy succeeds only if both levels are
    // created on the way.
    const std::string folder = JoinPath(JoinPath(folder_, "state"), "scrivel");
    const EmergencyCopyResult result = KeepEmergencyCopy(store, folder, At(2026, 12, 14, 17, 32, 5));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, JoinPath(folder, "unsaved-2026-12-14-17-32-05.dxf"));
    EXPECT_EQ(Read(result.path), DxfTextOf(store));
}

TEST_F(KeepEmergencyCopyTest, NeverWritesOverAFileThatIsThere) {
    const DrawingStore store = WorkedExampleStore();
    const std::tm when = At(2026, 12, 14, 17, 32, 5);
    // Counters 1 and 2 are taken for this very second, so the first free name is the one that ends
    // in "-3.dxf".
    WriteBytes(JoinPath(folder_, EmergencyCopyName(when, 1)), kOldBytes);
    WriteBytes(JoinPath(folder_, EmergencyCopyName(when, 2)), kOldBytes);

    const EmergencyCopyResult result = KeepEmergencyCopy(store, folder_, when);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, JoinPath(folder_, EmergencyCopyName(when, 3)));
    EXPECT_EQ(Read(result.path), DxfTextOf(store));
    // The path alone would not show that a taken name had been opened and emptied before the next
    // was tried, so both old files are read again.
    EXPECT_EQ(Read(JoinPath(folder_, EmergencyCopyName(when, 1))), kOldBytes);
    EXPECT_EQ(Read(JoinPath(folder_, EmergencyCopyName(when, 2))), kOldBytes);
}

TEST_F(KeepEmergencyCopyTest, AFolderItCannotUseIsNamedAndNothingIsWritten) {
    // A file where a folder should be: no one, root included, can make it.
    WriteBytes(JoinPath(folder_, "state"), kOldBytes);
    // Taken after the blocking file is written, so that file is part of what must stay the same.
    const std::vector<std::string> before = Contents(folder_);
    const std::string folder = JoinPath(JoinPath(folder_, "state"), "scrivel");
    const EmergencyCopyResult result = KeepEmergencyCopy(WorkedExampleStore(), folder, At(2026, 1, 1, 0, 0, 0));
    EXPECT_FALSE(result.ok);
    // The quotes are part of the search: they make the error name the whole folder asked for, and
    // not just its parent "state" where the trouble lies.
    EXPECT_NE(result.error.find("\"" + folder + "\""), std::string::npos) << result.error;
    EXPECT_EQ(Contents(folder_), before);

    // An empty folder is what StateFolderFromXdg gives when neither variable helps. It must be
    // refused, not taken as the current folder.
    EXPECT_FALSE(KeepEmergencyCopy(WorkedExampleStore(), "", At(2026, 1, 1, 0, 0, 0)).ok);
}

TEST_F(KeepEmergencyCopyTest, APlaceThatCannotTakeItIsPassedOverAndNamed) {
    WriteBytes(JoinPath(folder_, "blocked"), kOldBytes);  // a file where the first folder should be
    const std::string blocked = JoinPath(JoinPath(folder_, "blocked"), "scrivel");
    const std::string next = JoinPath(folder_, "next");
    const DrawingStore store = WorkedExampleStore();
    const EmergencyCopyResult result =
        KeepEmergencyCopyInTheFirstPlaceThatTakesIt(store, {{blocked, false}, {next, true}}, At(2026, 1, 1, 0, 0, 0));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, JoinPath(next, "unsaved-2026-01-01-00-00-00.dxf"));
    EXPECT_EQ(Read(result.path), DxfTextOf(store));
    // The error is filled in although the copy was kept, so a caller must judge success by ok and
    // not by an empty error.
    EXPECT_NE(result.error.find("\"" + blocked + "\""), std::string::npos) << "why not the first: " << result.error;

    const EmergencyCopyResult none =
        KeepEmergencyCopyInTheFirstPlaceThatTakesIt(store, {{blocked, false}}, At(2026, 1, 1, 0, 0, 0));
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("\"" + blocked + "\""), std::string::npos) << none.error;
    // With no places to try there is nothing to fall back on, and the result is a failure too.
    EXPECT_FALSE(KeepEmergencyCopyInTheFirstPlaceThatTakesIt(store, {}, At(2026, 1, 1, 0, 0, 0)).ok);
}

TEST_F(KeepEmergencyCopyTest, ARecordOfAnUnkeptDrawingIsToldOnceFromWhereverItWent) {
    WriteBytes(JoinPath(folder_, "blocked"), kOldBytes);
    const std::string blocked = JoinPath(folder_, "blocked");
    const std::string next = JoinPath(folder_, "next");
    // Here "blocked" is itself a plain file, so the record has to go to the second place. The
    // returned path tells where it went.
    const std::string record =
        RecordUnkeptDrawing({{blocked, false}, {next, false}}, At(2026, 1, 1, 0, 0, 0), "the disk is full");
    EXPECT_EQ(record, JoinPath(next, "unkept-2026-01-01-00-00-00.txt"));
    // Asking a place that is no folder gives an empty list, so a caller can ask each place in turn
    // without checking it first.
    EXPECT_EQ(TakeRecordsOfUnkeptDrawings(blocked), std::vector<std::string>{});
    EXPECT_EQ(TakeRecordsOfUnkeptDrawings(next), std::vector<std::string>{"the disk is full"});
    // Taking uses the records up: the call before this one returned the text, so this one finds
    // none.
    EXPECT_EQ(TakeRecordsOfUnkeptDrawings(next), std::vector<std::string>{}) << "told again";
    // An empty path is the only sign that no place took the record.
    EXPECT_EQ(RecordUnkeptDrawing({{blocked, false}}, At(2026, 1, 1, 0, 0, 0), "why"), "");
}

class UntoldCopiesTest : public SaveFolderTest {};

TEST_F(UntoldCopiesTest, EachCopyIsToldAboutOnceAndNothingIsRemoved) {
    // A folder that does not exist counts as one without copies, as on a first start.
    EXPECT_EQ(TakeUntoldEmergencyCopies(JoinPath(folder_, "missing")).count, 0);
    EXPECT_EQ(TakeUntoldEmergencyCopies(folder_).count, 0);

    const DrawingStore store = WorkedExampleStore();
    const EmergencyCopyResult first = KeepEmergencyCopy(store, folder_, At(2026, 12, 14, 17, 0, 0));
    const EmergencyCopyResult second = KeepEmergencyCopy(store, folder_, At(2026, 12, 14, 18, 0, 0));
    ASSERT_TRUE(first.ok && second.ok);
    WriteBytes(JoinPath(folder_, "drawing.dxf"), kOldBytes);  // not a copy

    // The folder now holds three .dxf files, but drawing.dxf does not count, which leaves two. The
    // copy of 18:00 is the newest. This call also marks both as told, so the next returns 0.
    const UntoldCopies both = TakeUntoldEmergencyCopies(folder_);
    EXPECT_EQ(both.count, 2);
    EXPECT_EQ(both.newest, second.path);
    EXPECT_EQ(TakeUntoldEmergencyCopies(folder_).count, 0) << "told again";

    const EmergencyCopyResult third = KeepEmergencyCopy(store, folder_, At(2026, 12, 15, 9, 0, 0));
    ASSERT_TRUE(third.ok);
    // Only the copy made since the last call counts: the answer is 1, not 3, though the two older
    // copies are still in the folder.
    const UntoldCopies one = TakeUntoldEmergencyCopies(folder_);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.newest, third.path);

    for (const auto* copy : {&first, &second, &third}) EXPECT_EQ(Read(copy->path), DxfTextOf(store));
}

}  // namespace
