/*
 * Moves shapes in and out of the store's lists by kind, while `history` records their order across
 * kinds. Committing and putting back share one append, which reserves room in both lists before it
 * adds to either. Taking back reads the last history record to learn which list ends with the
 * newest shape, then shortens both. Each path finishes by bringing `generation` in line with
 * `history`.
 */
#include "model/drawing_history.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Makes room for one more element, so that the push_back that follows cannot
// throw (every shape type moves without throwing). Grows by doubling, as
// push_back does.
template <typename T>
void MakeRoomForOneMore(std::vector<T>& list) {
    if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(2 * list.capacity(), kListCapacity));
}

std::vector<LineShape>& ListOf(DrawingStore& store, const LineShape&) { return store.lines; }
std::vector<RectShape>& ListOf(DrawingStore& store, const RectShape&) { return store.rects; }
std::vector<PolylineShape>& ListOf(DrawingStore& store, const PolylineShape&) { return store.polylines; }
std::vector<CircleShape>& ListOf(DrawingStore& store, const CircleShape&) { return store.circles; }

template <typename T>
AnyShape PopNewest(std::vector<T>& list) noexcept {
    AnyShape shape(std::in_place_type<T>, std::move(list.back()));
    list.pop_back();
    return shape;
}

void Append(DrawingStore& store, AnyShape& shape, std::uint64_t stamp) {
    MakeRoomForOneMore(store.history);
    std::visit(
        [&store](auto& kindShape) {
            auto& list = ListOf(store, kindShape);
            MakeRoomForOneMore(list);
            // The shape is moved from only here, after both reservations, so a failed allocation
            // leaves the caller's shape intact.
            list.push_back(std::move(kindShape));
        },
        shape);
    // The variant index becomes the kind directly (index 2 is Polyline), so AnyShape and ShapeKind
    // must keep the same order.
    store.history.push_back({static_cast<ShapeKind>(shape.index()), stamp});
    store.generation.commits = store.history.size();
    store.generation.newest = stamp;
}

}  // namespace

static_assert(std::is_nothrow_move_constructible_v<AnyShape>, "shapes move without throwing");

// The counter advances only after the append succeeds. Taking a shape back does not lower it:
// after stamp 8 is taken back, the next commit gets 9.
void CommitShape(DrawingStore& store, AnyShape&& shape) { Append(store, shape, store.lastStamp + 1); ++store.lastStamp; }

TakenBackShape TakeBackNewest(DrawingStore& store) noexcept {
    const CommitRecord newest = store.history.back();
    TakenBackShape taken{newest.stamp, {}};
    switch (newest.kind) {
        case ShapeKind::Line:
            taken.shape = PopNewest(store.lines);
            break;
        case ShapeKind::Rectangle:
            taken.shape = PopNewest(store.rects);
            break;
        case ShapeKind::Polyline:
            taken.shape = PopNewest(store.polylines);
            break;
        case ShapeKind::Circle:
            taken.shape = PopNewest(store.circles);
            break;
    }
    store.history.pop_back();
    store.generation.commits = store.history.size();
    store.generation.newest = store.history.empty() ? 0 : store.history.back().stamp;
    return taken;
}

void PutBack(DrawingStore& store, TakenBackShape& shape) { Append(store, shape.shape, shape.stamp); }
