#include "export/autosave.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <system_error>
#include <utility>

#include "export/autosave_names.h"
#include "export/dxf_writer.h"
#include "files/atomic_file.h"
#include "files/file_system.h"

namespace {

std::string PathIn(const std::string& folder, const std::string& name) {
    return folder.empty() ? std::string() : JoinPath(folder, name);
}

}  // namespace

std::string RecoveryCopyFolder(const std::vector<KeepingPlace>& places) {
    for (const KeepingPlace& place : places) {
        if (place.folder.empty() || !MakePlace(place).empty()) continue;
        // A folder that is there may still refuse files (read-only, full):
        // a lock file of an id no program has tells, and goes again.
        LockAttempt probe = TryLockFile(JoinPath(place.folder, AutosaveLockName(NewAutosaveId())));
        if (!probe.lock.held()) continue;
        probe.lock.RemoveAndRelease();
        return place.folder;
    }
    return {};
}

Autosave::Autosave(std::string folder, AutosaveTiming timing)
    : folder_(std::move(folder)),
      timing_(timing),
      id_(NewAutosaveId()),
      copyPath_(PathIn(folder_, AutosaveCopyName(id_))),
      lockPath_(PathIn(folder_, AutosaveLockName(id_))) {}

Autosave::~Autosave() { Discard(); }

void Autosave::Follow(const DrawingStore& store, const CommitGeneration& saved) {
    if (discarded_ || (store.generation == followed_ && saved == followedSaved_)) return;
    const bool drawingChanged = !(store.generation == followed_);
    followed_ = store.generation;
    followedSaved_ = saved;
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        if (drawingChanged) {
            copier_.CopyNew(store, incoming_);
            lastChange_ = Clock::now();
            if (!firstUnwritten_) firstUnwritten_ = lastChange_;
        }
        current_ = store.generation;
        saved_ = saved;
        changeWaiting_ = true;
    }
    changed_.notify_one();
    // The writer starts with the first shape: a program that draws nothing
    // has no thread and makes no file.
    if (!writer_.joinable() && store.generation.commits > 0) {
        try {
            writer_ = std::thread(&Autosave::Run, this);
        } catch (const std::system_error& error) {
            discarded_ = true;
            std::fprintf(stderr, "Scrivel: no recovery copy of the drawing will be kept: %s\n", error.what());
        }
    }
}

void Autosave::Discard() {
    if (writer_.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            stopping_ = true;
        }
        changed_.notify_one();
        writer_.join();
    }
    discarded_ = true;
    RemoveCopy();
    lock_.RemoveAndRelease();
}

// Waits for changes, and writes the copy once the drawing has been still for
// a moment (or has lacked a copy for too long), or removes it once the
// drawing is saved. The disk is used with the mutex let go.
void Autosave::Run() {
    std::unique_lock<std::mutex> guard(mutex_);
    while (!stopping_) {
        NewShapes arrived = std::exchange(incoming_, NewShapes());
        const CommitGeneration current = current_;
        const bool wanted = current.commits > 0 && !(current == saved_);
        std::optional<Clock::time_point> due;
        if (!wanted) {
            firstUnwritten_.reset();
        } else if (!(written_ && *written_ == current)) {
            due = std::min(lastChange_ + timing_.quiet, firstUnwritten_.value_or(lastChange_) + timing_.longest);
        } else if (retryAt_) {
            // The last write failed; what failed may pass (on Windows a
            // program reading the old copy keeps it from being replaced).
            due = *retryAt_;
        }
        const bool writeNow = due && Clock::now() >= *due;
        // Changes from now on are ones this copy lacks.
        if (writeNow) firstUnwritten_.reset();
        guard.unlock();

        AppendShapes(std::move(arrived), mirror_);
        if (!wanted) {
            RemoveCopy();
            written_.reset();
        } else if (writeNow) {
            Write(current);
        }

        guard.lock();
        if (writeNow) continue;
        const auto changeOrStop = [this] { return changeWaiting_ || stopping_; };
        if (due) {
            changed_.wait_until(guard, *due, changeOrStop);
        } else {
            changed_.wait(guard, changeOrStop);
        }
        changeWaiting_ = false;
    }
}

// A failure is tried again after a quiet while, or at the next change.
void Autosave::Write(const CommitGeneration& current) {
    written_ = current;
    retryAt_ = Clock::now() + timing_.quiet;
    if (folder_.empty()) {
        Report("no folder to keep it in: neither XDG_STATE_HOME nor HOME (LOCALAPPDATA on Windows) is set");
        return;
    }
    std::string text;
    try {
        text = DxfTextOf(mirror_);
    } catch (const std::bad_alloc&) {
        Report("not enough memory to put the file together");
        return;
    }
    if (!lock_.held()) {
        const std::string folderFailure = MakeFolders(folder_);
        if (!folderFailure.empty()) {
            Report("could not make the folder \"" + folder_ + "\": " + folderFailure);
            return;
        }
        LockAttempt attempt = TryLockFile(lockPath_);
        if (!attempt.lock.held()) {
            Report(attempt.heldElsewhere ? "another program holds \"" + lockPath_ + "\"" : attempt.error);
            return;
        }
        lock_ = std::move(attempt.lock);
    }
    const std::string failure = WriteFileAtomically(copyPath_, text);
    if (!failure.empty()) {
        Report(failure);
        return;
    }
    copyOnDisk_ = true;
    retryAt_.reset();
    ++copiesWritten_;
    lastFailure_.clear();
}

void Autosave::RemoveCopy() {
    if (!copyOnDisk_) return;
    copyOnDisk_ = false;
    const std::string failure = RemoveFile(copyPath_);
    if (!failure.empty()) {
        std::fprintf(stderr, "Scrivel: could not remove the recovery copy \"%s\": %s\n", copyPath_.c_str(),
                     failure.c_str());
    }
}

// Said once, not at every change while the cause lasts.
void Autosave::Report(const std::string& failure) {
    if (failure == lastFailure_) return;
    lastFailure_ = failure;
    std::fprintf(stderr, "Scrivel: the recovery copy of the drawing could not be written: %s\n", failure.c_str());
}
