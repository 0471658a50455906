// Insertion-ordered map and the do-nothing callback field.
#include "engine/core/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Action.h"

namespace engine {
namespace {

// Writes a map's entries out in iteration order, such as "30a 10b 20c ", so that the map test can
// compare order and values in one string. The keys are inserted unsorted to tell insertion order
// from key order.
std::string Keys(const OrderedMap<int, std::string>& map) {
    std::string keys;
    for (const auto& [k, v] : map) {
        keys += std::to_string(k) + v + " ";
    }
    return keys;
}

TEST(OrderedMapTest, IteratesInInsertionOrderThroughReplaceAndErase) {
    OrderedMap<int, std::string> map;
    map.insert(30, "a");
    map.insert(10, "b");
    map[20] = "c";
    EXPECT_EQ(Keys(map), "30a 10b 20c ");
    EXPECT_FALSE(map.insert(10, "x").second) << "insert keeps an existing value";
    map.insert_or_assign(30, "z");
    EXPECT_EQ(Keys(map), "30z 10b 20c ");
    EXPECT_TRUE(map.erase(10));
    EXPECT_FALSE(map.erase(10));
    EXPECT_EQ(Keys(map), "30z 20c ");
    ASSERT_NE(map.find(20), nullptr);
    EXPECT_EQ(*map.find(20), "c") << "the index follows the erase";
    EXPECT_EQ(map.find(10), nullptr);
    // A key that was erased comes back at the end, not in its old place, whereas replacing 30
    // above kept its position.
    map.insert(10, "n");
    EXPECT_EQ(Keys(map), "30z 20c 10n ");
}

TEST(ActionTest, DoesNothingUntilBound) {
    Action<int> event;
    event(1);
    int got = 0;
    event = [&got](int v) { got = v; };
    event(5);
    EXPECT_EQ(got, 5);
    // Reset drops the bound function, so the call with 9 leaves `got` at 5.
    event.Reset();
    event(9);
    EXPECT_EQ(got, 5);
}

}  // namespace
}  // namespace engine
