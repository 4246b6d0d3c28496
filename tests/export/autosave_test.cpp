// The recovery copy in files alone: the shapes handed over piece by piece
// give the file Save writes; the copy follows the drawing after a quiet
// moment, or while changes keep coming, and goes once the drawing is saved
// or discarded; and the next start keeps the copies of programs that died,
// never those whose program still holds the lock.

#include "export/autosave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "export/autosave_names.h"
#include "export/autosave_recovery.h"
#include "export/dxf_writer.h"
#include "export/emergency_copy.h"
#include "model/drawing_history.h"
#include "files/file_lock.h"
#include "files/file_system.h"
#include "tests/export/save_folder.h"
#include "tests/export/test_drawings.h"

namespace {

using namespace std::chrono_literals;

// Generous: the machine is shared, and the sanitizer build is slow.
constexpr auto kDeadline = 30s;

bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::string Read(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

bool Exists(const std::string& path) { return ModifiedTime(path).has_value(); }

// Commits one more shape of each kind in turn, as the drawing tools do.
void Commit(DrawingStore& store, int n) {
    const float f = 0.01f * static_cast<float>(n % 97);
    DrawingStore shape;  // the one new shape
    switch (n % 4) {
        case 0: AddLine(shape, White, At(f, 0.1f), At(0.9f, f)); break;
        case 1: AddRect(shape, Red, At(f, f), At(0.5f, 0.7f)); break;
        case 2: AddPolyline(shape, Green, n % 8 == 2, {At(f, 0.2f), At(0.3f, f), At(0.6f, 0.6f)}); break;
        default: AddCircle(shape, Blue, At(0.5f, f), 0.1f + f); break;
    }
    if (!shape.lines.empty()) CommitShape(store, std::move(shape.lines.back()));
    if (!shape.rects.empty()) CommitShape(store, std::move(shape.rects.back()));
    if (!shape.polylines.empty()) CommitShape(store, std::move(shape.polylines.back()));
    if (!shape.circles.empty()) CommitShape(store, std::move(shape.circles.back()));
}

TEST(NewShapes, HandedOverPieceByPieceMakeTheSameFile) {
    DrawingStore store;
    DrawingStore mirror;
    ShapeCopier copier;
    int n = 0;
    for (const int piece : {0, 1, 3, 7, 2, 20}) {
        for (int i = 0; i < piece; ++i) Commit(store, n++);
        NewShapes shapes;
        copier.CopyNew(store, shapes);
        AppendShapes(std::move(shapes), mirror);
        EXPECT_EQ(DxfTextOf(mirror), DxfTextOf(store)) << "after " << n << " shapes";
    }

    // Another drawing in its place: what came before goes.
    store = DrawingStore();
    Commit(store, 5);
    NewShapes shapes;
    copier.CopyNew(store, shapes);
    EXPECT_TRUE(shapes.newDrawing);
    AppendShapes(std::move(shapes), mirror);
    EXPECT_EQ(DxfTextOf(mirror), DxfTextOf(store));
}

TEST(AutosaveNames, AreHiddenAndGiveTheirIdBack) {
    const std::string id = NewAutosaveId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_NE(NewAutosaveId(), id);
    EXPECT_EQ(AutosaveCopyName(id), ".autosave-" + id + ".dxf");
    EXPECT_EQ(AutosaveLockName(id), ".autosave-" + id + ".lock");
    EXPECT_EQ(AutosaveIdIn(AutosaveCopyName(id)), id);
    EXPECT_EQ(AutosaveIdIn(AutosaveLockName(id)), id);
    for (const char* other : {"unsaved-2026-12-14-17-32-05.dxf", ".autosave-.dxf", ".autosave-x.txt", ".told-about"}) {
        EXPECT_EQ(AutosaveIdIn(other), "") << other;
    }
}

class AutosaveTest : public SaveFolderTest {
protected:
    std::string StateFolder() const { return JoinPath(folder_, "scrivel"); }
};

TEST_F(AutosaveTest, FollowsTheDrawingAndGoesOnceItIsSaved) {
    Autosave autosave(StateFolder(), AutosaveTiming{50ms, 1000ms});
    DrawingStore store;
    const CommitGeneration saved = store.generation;
    autosave.Follow(store, saved);
    Commit(store, 0);
    autosave.Follow(store, saved);
    ASSERT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }))
        << "the copy should hold what Save writes: " << autosave.copyPath();
    EXPECT_TRUE(Exists(autosave.lockPath()));

    for (int n = 1; n < 6; ++n) Commit(store, n);
    autosave.Follow(store, saved);
    EXPECT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }))
        << "the copy should follow the drawing";

    autosave.Follow(store, store.generation);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(autosave.copyPath()); })) << "a saved drawing needs no copy";

    // Drawn on after the Save: a copy again.
    Commit(store, 6);
    const CommitGeneration savedBefore = store.generation;
    Commit(store, 7);
    autosave.Follow(store, savedBefore);
    EXPECT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }));

    autosave.Discard();
    EXPECT_FALSE(Exists(autosave.copyPath()));
    EXPECT_FALSE(Exists(autosave.lockPath()));
    EXPECT_EQ(RegularFilesIn(StateFolder()).size(), 0u);
}

// Ctrl+Z takes back shapes the writer already has: the copy follows the
// drawing as it stands, not as it was, and Ctrl+Y brings the shape back.
TEST_F(AutosaveTest, FollowsShapesTakenBackAndPutBack) {
    Autosave autosave(StateFolder(), AutosaveTiming{20ms, 1000ms});
    DrawingStore store;
    const CommitGeneration saved = store.generation;
    for (int n = 0; n < 6; ++n) Commit(store, n);
    autosave.Follow(store, saved);
    ASSERT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }));

    TakenBackShape circle = TakeBackNewest(store);
    TakeBackNewest(store);
    autosave.Follow(store, saved);
    EXPECT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }))
        << "the copy should lose the shapes taken back";
    Commit(store, 9);
    autosave.Follow(store, saved);
    EXPECT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }))
        << "a shape drawn after Ctrl+Z should follow";
    TakeBackNewest(store);
    TakeBackNewest(store);
    PutBack(store, circle);
    autosave.Follow(store, saved);
    EXPECT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }));
}

// A state folder that cannot take files: the copy goes to the next place.
TEST_F(AutosaveTest, GoesToTheNextPlaceWhenTheStateFolderCannotTakeIt) {
    const std::string inTheWay = JoinPath(folder_, "in-the-way");
    WriteBytes(inTheWay, "a file where the folder should be");
    const std::string next = JoinPath(folder_, "next");
    const std::string folder =
        RecoveryCopyFolder({KeepingPlace{}, KeepingPlace{JoinPath(inTheWay, "scrivel"), false}, KeepingPlace{next, false}});
    EXPECT_EQ(folder, next);
    EXPECT_EQ(RegularFilesIn(next).size(), 0u) << "the look leaves nothing behind";
    EXPECT_EQ(RecoveryCopyFolder({KeepingPlace{JoinPath(inTheWay, "scrivel"), false}}), "");

    Autosave autosave(folder, AutosaveTiming{20ms, 1000ms});
    DrawingStore store;
    const CommitGeneration saved = store.generation;
    Commit(store, 0);
    autosave.Follow(store, saved);
    EXPECT_EQ(autosave.copyPath().rfind(next, 0), 0u) << autosave.copyPath();
    EXPECT_TRUE(WaitUntil([&] { return Read(autosave.copyPath()) == DxfTextOf(store); }));
}

// Changes every few milliseconds, never a quiet moment: the copy is written
// all the same, within the longest delay.
TEST_F(AutosaveTest, IsWrittenWhileChangesKeepComing) {
    Autosave autosave(StateFolder(), AutosaveTiming{10s, 200ms});
    DrawingStore store;
    const CommitGeneration saved = store.generation;
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    int n = 0;
    while (!Exists(autosave.copyPath()) && std::chrono::steady_clock::now() < end) {
        Commit(store, n++);
        autosave.Follow(store, saved);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(Exists(autosave.copyPath())) << "no copy after " << n << " changes";
}

// Discarded while a large drawing is being written: nothing is left, and
// nothing appears afterwards.
TEST_F(AutosaveTest, DiscardWaitsForAWriteUnderWayAndLeavesNothing) {
    DrawingStore store;
    for (int n = 0; n < 20000; ++n) Commit(store, n);
    const CommitGeneration saved{store.generation.drawing, 0};
    for (int round = 0; round < 3; ++round) {
        Autosave autosave(StateFolder(), AutosaveTiming{0ms, 0ms});
        autosave.Follow(store, saved);
        // Until the writer has made the lock file: a write is under way.
        ASSERT_TRUE(WaitUntil([&] { return Exists(autosave.lockPath()); }));
        autosave.Discard();
        EXPECT_EQ(RegularFilesIn(StateFolder()).size(), 0u) << "round " << round;
    }
}

// --- The next start

class RecoveryTest : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        state = JoinPath(folder_, "scrivel");
        ASSERT_EQ(MakeFolders(state), "");
    }
    // A copy as a program that died leaves it: the copy and its lock file.
    std::string LeaveCopy(const std::string& id, const std::string& bytes, bool withLockFile = true) {
        WriteBytes(JoinPath(state, AutosaveCopyName(id)), bytes);
        if (withLockFile) WriteBytes(JoinPath(state, AutosaveLockName(id)), "");
        return JoinPath(state, AutosaveCopyName(id));
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const RegularFile& file : RegularFilesIn(state)) names.push_back(file.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string state;
};

TEST_F(RecoveryTest, KeepsAnOrphanAsACopyNamedByItsTime) {
    const std::string bytes = DxfTextOf(WorkedExampleStore());
    const std::string copy = LeaveCopy("00000000000000aa", bytes);
    const std::string name = EmergencyCopyName(LocalTimeOf(*ModifiedTime(copy)), 1);

    const RecoveredDrawings recovered = KeepOrphanedRecoveryCopies(state);
    ASSERT_EQ(recovered.failures, std::vector<std::string>{});
    ASSERT_EQ(recovered.kept, std::vector<std::string>{JoinPath(state, name)});
    EXPECT_EQ(Read(recovered.kept.front()), bytes);
    EXPECT_EQ(Names(), std::vector<std::string>{name}) << "the copy and its lock file should go";
}

TEST_F(RecoveryTest, NeverReplacesAFileAndTakesOrphansWithoutALockFile) {
    const std::string copy = LeaveCopy("00000000000000bb", "first", false);
    const std::tm written = LocalTimeOf(*ModifiedTime(copy));
    const std::string name = EmergencyCopyName(written, 1);
    WriteBytes(JoinPath(state, name), "already there");

    const RecoveredDrawings recovered = KeepOrphanedRecoveryCopies(state);
    ASSERT_EQ(recovered.kept, std::vector<std::string>{JoinPath(state, EmergencyCopyName(written, 2))});
    EXPECT_EQ(Read(recovered.kept.front()), "first");
    EXPECT_EQ(Read(JoinPath(state, name)), "already there");
}

TEST_F(RecoveryTest, LeavesTheCopyOfARunningProgramAlone) {
    // The live program: a lock held (here, by this process through another
    // open file, which the lock keeps out as it keeps out another program).
    const std::string liveCopy = LeaveCopy("00000000000000cc", "live");
    LockAttempt live = TryLockFile(JoinPath(state, AutosaveLockName("00000000000000cc")));
    ASSERT_TRUE(live.lock.held()) << live.error;
    // The positive control: a dead program's copy beside it is kept.
    LeaveCopy("00000000000000dd", "dead");

    const RecoveredDrawings recovered = KeepOrphanedRecoveryCopies(state);
    ASSERT_EQ(recovered.kept.size(), 1u);
    EXPECT_EQ(Read(recovered.kept.front()), "dead");
    EXPECT_EQ(Read(liveCopy), "live");
    EXPECT_TRUE(live.lock.held());
    EXPECT_TRUE(Exists(JoinPath(state, AutosaveLockName("00000000000000cc"))));
}

TEST_F(RecoveryTest, ALockFileAloneIsRemoved) {
    WriteBytes(JoinPath(state, AutosaveLockName("00000000000000ee")), "");
    const RecoveredDrawings recovered = KeepOrphanedRecoveryCopies(state);
    EXPECT_EQ(recovered.kept.size(), 0u);
    EXPECT_EQ(recovered.failures.size(), 0u);
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(RecoveryTest, AMissingFolderHasNone) {
    const RecoveredDrawings recovered = KeepOrphanedRecoveryCopies(JoinPath(state, "missing"));
    EXPECT_EQ(recovered.kept.size() + recovered.failures.size(), 0u);
}

}  // namespace
