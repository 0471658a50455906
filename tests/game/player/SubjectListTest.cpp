// Observable lists and dictionaries: which changes notify, which are ignored, and which end a
// wait for the next Set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/player/SubjectDictionary.h"
#include "game/player/SubjectList.h"
#include "support/EngineTest.h"

namespace {

using ::testing::ElementsAre;

// Counts notifications and remembers the contents they carried.
template <class Container>
struct Seen {
    // The caller owns this object and hands it on through a capturing lambda, so the count and the
    // contents end up in the local the expectations read.
    int notifications = 0;
    // Holds a copy of the contents, so an expectation reads them as they were when the
    // notification came.
    Container last;
    void operator()(const Container& c) {
        ++notifications;
        last = c;
    }
};

// The count runs on through the whole body: one Add and one AddRange make 2, then Remove, SetAt
// and RemoveAt make 5, and Clear makes 6.
TEST(SubjectListTest, EveryOperationNotifiesWithTheWholeList) {
    SubjectList<int> list;
    Seen<std::vector<int>> seen;
    list.onNotify().Add([&](const std::vector<int>& l) { seen(l); });

    list.Add(1);
    // Three values in one call raise a single notification, so the count goes from 1 to 2 and not
    // to 4.
    list.AddRange({2, 3, 2});
    EXPECT_EQ(seen.notifications, 2);
    EXPECT_THAT(seen.last, ElementsAre(1, 2, 3, 2));

    list.Remove(2);  // the first equal element only
    EXPECT_THAT(seen.last, ElementsAre(1, 3, 2));
    list.SetAt(0, 9);
    EXPECT_THAT(seen.last, ElementsAre(9, 3, 2));
    // RemoveAt takes an index and Remove takes a value. Index 1 of 9, 3, 2 holds the 3, so 9, 2
    // remain.
    list.RemoveAt(1);
    EXPECT_THAT(seen.last, ElementsAre(9, 2));
    EXPECT_EQ(seen.notifications, 5);
    EXPECT_TRUE(list.Contains(9));
    EXPECT_FALSE(list.Contains(3));

    list.Clear();
    EXPECT_EQ(seen.notifications, 6);
    EXPECT_EQ(list.count(), 0);
}

TEST(SubjectListTest, RemoveAtPastTheEndIsIgnoredButRemovingAStrangerStillNotifies) {
    // The starting contents go in before the listener is registered, so they cannot add to its
    // count.
    SubjectList<int> list(std::vector<int>{4, 5});
    int notifications = 0;
    list.onNotify().Add([&](const std::vector<int>&) { ++notifications; });
    // With two elements count() is 2, one past the last valid index 1. Together with -1 this tries
    // both edges of the range.
    list.RemoveAt(list.count());
    list.RemoveAt(-1);
    EXPECT_EQ(notifications, 0);
    // The contents stay 4, 5 and the listener is still told, so a notification does not prove that
    // something changed.
    list.Remove(42);
    EXPECT_EQ(notifications, 1);
    EXPECT_THAT(list.list(), ElementsAre(4, 5));
}

TEST(SubjectListTest, AbsentValuesAreIgnoredAndBadIndexesAreLogged) {
    auto a = std::make_shared<int>(1);
    SubjectList<std::shared_ptr<int>> list;
    int notifications = 0;
    list.onNotify().Add([&](const std::vector<std::shared_ptr<int>>&) { ++notifications; });
    // Null counts as an absent value here. Of the next four calls only the Add of a real pointer
    // notifies, which gives the expected count of 1.
    list.Add(nullptr);
    list.Add(a);
    list.SetAt(0, nullptr);
    list.Remove(nullptr);
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(list.Contains(nullptr));
    // The silent count alone would not show it, but the SetAt with null also left the element at
    // index 0 in place.
    EXPECT_EQ(list[0], a);

    // The capture starts after the null calls, so the two expected lines belong to the read and
    // the write at index 3 of a one-element list.
    engine::ScopedLogCapture log;
    // A bad index yields an empty pointer instead of ending the program, so a caller with a
    // doubtful index has to check the result.
    EXPECT_EQ(list[3], nullptr);
    list.SetAt(3, a);
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
    EXPECT_EQ(list.count(), 1);
}

TEST(SubjectListTest, InsertPlacesTheValueAndClampsTheIndex) {
    SubjectList<int> list(std::vector<int>{1, 2});
    int notifications = 0;
    list.onNotify().Add([&](const std::vector<int>&) { ++notifications; });
    // Traced from 1, 2: index 1 gives 1, 7, 2; index 99 is clamped to the end and gives 1, 7, 2,
    // 8; index -3 is clamped to the front and gives 0, 1, 7, 2, 8. The last argument decides
    // whether listeners are told, so two of the three calls count.
    list.Insert(1, 7, true);
    list.Insert(99, 8, false);
    list.Insert(-3, 0, true);
    EXPECT_THAT(list.list(), ElementsAre(0, 1, 7, 2, 8));
    EXPECT_EQ(notifications, 2);
}

TEST(SubjectDictionaryTest, OperationsNotifyAndKeepInsertionOrder) {
    SubjectDictionary<int, std::string> dictionary;
    int notifications = 0;
    std::vector<int> keys;
    dictionary.onNotify().Add([&](const engine::OrderedMap<int, std::string>& map) {
        ++notifications;
        // Emptied on each notification, because the map arrives whole and the keys of earlier
        // rounds would otherwise pile up.
        keys.clear();
        for (const auto& [key, value] : map) {
            keys.push_back(key);
        }
    });
    dictionary.Add(3, "c");
    dictionary.Add(1, "a");
    // Key 2 is new, so SetAt appends it, while the next call finds key 3 and keeps its first
    // place.
    dictionary.SetAt(2, "b");
    dictionary.SetAt(3, "C");  // replaced in place
    EXPECT_THAT(keys, ElementsAre(3, 1, 2));
    EXPECT_EQ(dictionary[3], "C");

    dictionary.Replace(3, "x");  // removed and added again: now last
    EXPECT_THAT(keys, ElementsAre(1, 2, 3));
    dictionary.Remove(7);  // not there: still notifies
    dictionary.Remove(1);
    EXPECT_THAT(keys, ElementsAre(2, 3));
    // Seven is two Adds, two SetAts, one Replace and two Removes. Replace takes the key out and
    // puts it back but tells listeners once.
    EXPECT_EQ(notifications, 7);
    EXPECT_TRUE(dictionary.ContainsKey(2));
    EXPECT_FALSE(dictionary.ContainsKey(1));

    dictionary.Clear();
    EXPECT_EQ(dictionary.count(), 0);
    EXPECT_EQ(notifications, 8);
}

TEST(SubjectDictionaryTest, AddingAnExistingKeyOrReadingAMissingOneIsLoggedAndChangesNothing) {
    SubjectDictionary<std::string, int> dictionary;
    // Stored before the listener is registered, so the expected count of 0 covers just the refused
    // Add and the reads.
    dictionary.Add("gold", 1);
    int notifications = 0;
    dictionary.onNotify().Add(
        [&](const engine::OrderedMap<std::string, int>&) { ++notifications; });

    engine::ScopedLogCapture log;
    dictionary.Add("gold", 2);
    // The value given for a missing key is the int's 0, which looks the same as a stored 0. The
    // log line is what tells them apart here.
    EXPECT_EQ(dictionary["missing"], 0);
    // One line comes from the second Add and one from the missing key. The read of an existing key
    // follows this check.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
    EXPECT_EQ(dictionary["gold"], 1);
    EXPECT_EQ(notifications, 0);
}

class SubjectContainerWaitTest : public engine::test::EngineTest {
  protected:
    // A derived destructor's body runs before the base class is torn down, so the engine goes
    // first, while the rest of the fixture still exists.
    ~SubjectContainerWaitTest() override { engine.reset(); }

    // Member initializers run after the base constructor, so Make can already be used here.
    engine::test::TaskOwner* owner = Make("owner")->AddComponent<engine::test::TaskOwner>();
};

TEST_F(SubjectContainerWaitTest, ElementChangesDoNotEndAWaitButSetDoes) {
    SubjectList<int> list;
    SubjectDictionary<int, int> dictionary;
    // Each wait runs as a task under a name, and IsTaskRunning asks for it by that name.
    owner->StartTask("List", list.WaitForSetValue());
    owner->StartTask("Dictionary", dictionary.WaitForSetValue());

    list.Add(1);
    list.RemoveAt(0);
    dictionary.Add(1, 1);
    dictionary.Remove(1);
    // The frames give both tasks a chance to end on the element changes above; without them the
    // check would hold too easily.
    Frames(2);
    EXPECT_TRUE(owner->IsTaskRunning("List"));
    EXPECT_TRUE(owner->IsTaskRunning("Dictionary"));

    // The false argument turns notification off, so it is the assignment itself that ends the
    // wait.
    list.Set({5}, false);
    // Called with an argument, dictionary() assigns the whole contents, and that ends a wait just
    // as Set does on the list.
    dictionary.dictionary({});
    Frames(1);
    EXPECT_FALSE(owner->IsTaskRunning("List"));
    EXPECT_FALSE(owner->IsTaskRunning("Dictionary"));
    EXPECT_THAT(list.list(), ElementsAre(5));
}

}  // namespace
