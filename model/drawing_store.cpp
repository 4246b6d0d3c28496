#include "model/drawing_store.h"

DrawingStore::DrawingStore() {
    lines.reserve(kListCapacity);
    rects.reserve(kListCapacity);
    polylines.reserve(kListCapacity);
    circles.reserve(kListCapacity);
    pending.reserve(kListCapacity);
}
