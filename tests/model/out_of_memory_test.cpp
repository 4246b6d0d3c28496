// Makes the allocator fail on purpose while shapes are committed, to check
// that running out of memory never loses or half-writes anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "model/drawing_tools.h"

namespace {
bool gFailAllocations = false;
}  // namespace

// The replacement pairs malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (gFailAllocations) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

Point At(float x, float y) { return Point{x, y, 1.0f, 0.0f}; }

class OutOfMemory : public testing::Test {
protected:
    OutOfMemory() {
        tools.Reset();
        tools.SelectColour(White);
    }
    ~OutOfMemory() override { gFailAllocations = false; }

    // Commits `count` shapes of the selected two-point tool.
    void Commit(int count) {
        for (int i = 0; i < count; ++i) {
            tools.LeftReleaseAt(At(0.1f, 0.1f));
            tools.RightReleaseAt(At(0.2f, 0.2f));
        }
    }

    DrawingTools tools;
};

TEST_F(OutOfMemory, CommitOfAFullListLeavesTheShapeInProgress) {
    tools.SelectMode(ModeLine);
    Commit(kListCapacity);  // the next line needs a larger list
    tools.LeftReleaseAt(At(0.3f, 0.3f));

    gFailAllocations = true;
    tools.RightReleaseAt(At(0.4f, 0.4f));
    gFailAllocations = false;
    EXPECT_EQ(tools.store().lineCount(), kListCapacity);
    EXPECT_TRUE(tools.state().drawing);

    tools.RightReleaseAt(At(0.4f, 0.4f));  // memory is back: the same click commits
    ASSERT_EQ(tools.store().lineCount(), kListCapacity + 1);
    EXPECT_EQ(tools.store().lines.back().start.x, 0.3f);
    EXPECT_EQ(tools.store().lines.back().end.x, 0.4f);
}

TEST_F(OutOfMemory, PolylineWithoutRoomForItsVerticesKeepsThePendingOnes) {
    tools.SelectMode(ModeLineStrip);
    tools.LeftReleaseAt(At(0.1f, 0.1f));
    tools.LeftReleaseAt(At(0.2f, 0.2f));

    gFailAllocations = true;
    tools.RightReleaseAt(At(0.3f, 0.3f));
    gFailAllocations = false;
    EXPECT_EQ(tools.store().polylineCount(), 0);
    EXPECT_EQ(tools.store().pendingCount(), 2);
    EXPECT_TRUE(tools.state().drawing);

    tools.RightReleaseAt(At(0.3f, 0.3f));
    ASSERT_EQ(tools.store().polylineCount(), 1);
    EXPECT_EQ(tools.store().polylines[0].vertexCount, 3);
}

TEST_F(OutOfMemory, VertexThatCannotBeKeptIsNotPlaced) {
    tools.SelectMode(ModeLineLoop);
    for (int i = 0; i < kListCapacity; ++i) tools.LeftReleaseAt(At(0.5f, 0.5f));

    gFailAllocations = true;
    tools.LeftReleaseAt(At(0.9f, 0.9f));
    gFailAllocations = false;
    EXPECT_EQ(tools.store().pendingCount(), kListCapacity);
    EXPECT_EQ(tools.state().startPoint.x, 0.5f);
}

}  // namespace
