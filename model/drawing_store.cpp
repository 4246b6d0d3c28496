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
}
