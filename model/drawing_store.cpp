/*
 * Numbers each new store and uses commit stamps to tell whether an earlier generation is still a
 * prefix of the present history.
 */
#include "model/drawing_store.h"

#include <atomic>

namespace {

std::uint64_t NewDrawingNumber() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

DrawingStore::DrawingStore() {
    generation.drawing = NewDrawingNumber();
    lines.reserve(kListCapacity);
    rects.reserve(kListCapacity);
    polylines.reserve(kListCapacity);
    circles.reserve(kListCapacity);
    pending.reserve(kListCapacity);
    history.reserve(4 * kListCapacity);
}

bool DrawingStore::Extends(const CommitGeneration& earlier) const {
    if (earlier.drawing != generation.drawing || earlier.commits > history.size()) return false;
    // With stamps 1, 2, 3, taking back 3 and committing 4 keeps the count at 3, but the stamp
    // differs, so the earlier state is rejected.
    return earlier.commits == 0 || history[earlier.commits - 1].stamp == earlier.newest;
}

CommitGeneration DrawingStore::GenerationWith(std::uint64_t commits) const {
    return {generation.drawing, commits, commits == 0 ? 0 : history[commits - 1].stamp};
}
