// The one pointer made from touches and the mouse: the first finger owns it until it lifts.
#include "engine/platform/TouchPointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Only the kind and the horizontal position are kept, so these tests say nothing about y.
struct Event {
    WindowEventType type;
    float x;
};

// Keeps the calls that reported something and drops the empty results. Elements of a braced list
// are evaluated left to right, so the pointer calls written inside one run in the order they are
// read.
std::vector<Event> Collect(const std::vector<std::optional<WindowEvent>>& events) {
    std::vector<Event> out;
    for (const auto& event : events) {
        if (event) {
            out.push_back({event->type, event->x});
        }
    }
    return out;
}

TEST(TouchPointerTest, ASecondFingerDoesNotBreakTheFirstFingersDrag) {
    TouchPointer pointer;
    const auto events = Collect({
        pointer.TouchStart(7, 10, 0),
        pointer.TouchMove(7, 20, 0),
        pointer.TouchStart(8, 500, 0),  // second finger lands
        pointer.TouchMove(8, 510, 0),
        pointer.TouchMove(7, 30, 0),
        pointer.TouchEnd(8, 510, 0),  // second finger lifts: the drag goes on
        pointer.TouchMove(7, 40, 0),
        pointer.TouchEnd(7, 40, 0),
    });
    // Eight calls give five events: the three calls for finger 8 come back empty, so neither 500
    // nor 510 may turn up as an x.
    const std::vector<Event> expected{{WindowEventType::PointerDown, 10},
                                      {WindowEventType::PointerMove, 20},
                                      {WindowEventType::PointerMove, 30},
                                      {WindowEventType::PointerMove, 40},
                                      {WindowEventType::PointerUp, 40}};
    // Stops the test on a mismatch, since the loop below indexes both lists by the expected size.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].x, expected[i].x) << i;
    }
    EXPECT_FALSE(pointer.Pressed());
}

// Ownership does not pass to a finger that is already down. Once finger 1 lifts, only a new touch
// start can make the next press.
TEST(TouchPointerTest, AFingerLeftOverFromTheFirstTouchStartsTheNextPress) {
    TouchPointer pointer;
    EXPECT_TRUE(pointer.TouchStart(1, 0, 0));
    EXPECT_FALSE(pointer.TouchStart(2, 5, 0));
    EXPECT_TRUE(pointer.TouchEnd(1, 0, 0));
    // Finger 2 is still down but was never the pointer: its moves and lift say nothing.
    EXPECT_FALSE(pointer.TouchMove(2, 6, 0));
    EXPECT_FALSE(pointer.TouchEnd(2, 6, 0));
    // Finger 3 gets a PointerDown because nobody owns the pointer after finger 1 lifted, whatever
    // finger 2 did in between.
    const auto next = pointer.TouchStart(3, 9, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->type, WindowEventType::PointerDown);
}

TEST(TouchPointerTest, MouseAndTouchDoNotInterleave) {
    TouchPointer pointer;
    EXPECT_FALSE(pointer.MouseMove(1, 1)) << "moves without the button held are not reported";
    EXPECT_TRUE(pointer.MouseDown(1, 1));
    // The refused touch leaves no trace: the same finger id 4 is accepted further down, once the
    // mouse button is up.
    EXPECT_FALSE(pointer.TouchStart(4, 2, 2)) << "a finger over the held mouse button";
    EXPECT_TRUE(pointer.MouseMove(3, 3));
    EXPECT_TRUE(pointer.MouseUp(3, 3));
    EXPECT_FALSE(pointer.MouseUp(3, 3)) << "a second release";
    EXPECT_TRUE(pointer.TouchStart(4, 2, 2));
    // The same rule the other way round. The finger's own lift is still reported afterwards, so
    // the refused mouse press did not take the pointer from it.
    EXPECT_FALSE(pointer.MouseDown(1, 1)) << "the mouse while a finger holds the pointer";
    EXPECT_TRUE(pointer.TouchEnd(4, 2, 2));
}

}  // namespace
}  // namespace engine
