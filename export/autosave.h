#pragma once

// The recovery copy: while the drawing has shapes no Save has written, a
// copy of it (the very file Save would write) is kept in the state folder,
// a short time after the last change, so that an end the program cannot
// catch (SIGKILL, a crash, a power cut) loses only the last few seconds. The
// copy is written on a thread of its own from the program's own copy of the
// shapes: the drawing's thread only hands over the shapes that are new, and
// never waits for the disk. The copy's lock file is held while the program
// lives, so that the next start (see autosave_recovery.h) keeps the copies
// of programs that died and leaves those of running ones alone.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <vector>

#include "export/emergency_copy.h"
#include "export/new_shapes.h"
#include "files/file_lock.h"
#include "model/drawing_store.h"

// The folder the recovery copy goes to: the first of `places` (see
// EmergencyCopyPlaces) that takes a file now, made when missing; empty when
// none does. So an unusable state folder (read-only, a file in the way) does
// not leave the drawing without a copy.
std::string RecoveryCopyFolder(const std::vector<KeepingPlace>& places);

struct AutosaveTiming {
    // The copy is written this long after the last change ...
    std::chrono::milliseconds quiet{2000};
    // ... or this long after the first change it lacks, when changes keep
    // coming; with the write itself, it is never 10 s behind.
    std::chrono::milliseconds longest{8000};
};

class Autosave {
public:
    // Copies go to `folder` (made when the first is written; no copy when
    // empty), named by a new id.
    explicit Autosave(std::string folder, AutosaveTiming timing = {});
    ~Autosave();  // Discard()
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    // On the drawing's thread, as often as it likes: hands the writer the
    // shapes committed since the last call, with `saved`, the drawing's state
    // at its last Save. Returns at once when neither changed; otherwise it
    // copies the new shapes only. The writer keeps the copy while the drawing
    // has unsaved shapes, and removes it once they are saved.
    void Follow(const DrawingStore& store, const CommitGeneration& saved);

    // No copy is wanted any more (the person closed the drawing, or it was
    // kept otherwise): waits for a write under way to end, removes the copy
    // and its lock file, and stops the writer. Nothing is written after.
    void Discard();

    // How many copies the writer has put in place so far, each one synced
    // to disk with its name.
    std::uint64_t copiesWritten() const { return copiesWritten_.load(); }

    // Where the copy is written, and its lock file.
    const std::string& copyPath() const { return copyPath_; }
    const std::string& lockPath() const { return lockPath_; }

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void Write(const CommitGeneration& current);
    void RemoveCopy();
    void Report(const std::string& failure);

    const std::string folder_;
    const AutosaveTiming timing_;
    const std::string id_;
    const std::string copyPath_;
    const std::string lockPath_;

    // The drawing's thread alone.
    ShapeCopier copier_;
    CommitGeneration followed_;
    CommitGeneration followedSaved_;
    bool discarded_ = false;
    std::thread writer_;

    // Shared, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool changeWaiting_ = false;
    bool stopping_ = false;
    NewShapes incoming_;
    CommitGeneration current_;
    CommitGeneration saved_;
    Clock::time_point lastChange_;
    std::optional<Clock::time_point> firstUnwritten_;

    // The writer alone (and the drawing's thread once it has stopped).
    DrawingStore mirror_;
    std::optional<CommitGeneration> written_;
    std::optional<Clock::time_point> retryAt_;  // when a failed write is tried again
    bool copyOnDisk_ = false;
    std::atomic<std::uint64_t> copiesWritten_{0};
    FileLock lock_;
    std::string lastFailure_;
};
