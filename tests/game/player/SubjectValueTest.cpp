// Observable values: listener registration and removal, notification order, silent sets and
// the frame task that waits for the next assignment.
#include "game/player/SubjectValue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Header {
  public:
    // Keeps a reference, so the journal has to be declared before the Header and outlive it.
    explicit Header(std::vector<std::string>& journal) : _journal(journal) {}
    void OnValue(const int& value) { _journal.push_back("value " + std::to_string(value)); }
    void OnDelta(const int& last, const int& current) {
        _journal.push_back("delta " + std::to_string(last) + "->" + std::to_string(current));
    }

  private:
    std::vector<std::string>& _journal;
};

// A plain function cannot capture a journal, so FreeListener reaches it through this pointer,
// which must be set before the function is registered and called.
std::vector<std::string>* g_journal = nullptr;
void FreeListener(const int& value) {
    g_journal->push_back("free " + std::to_string(value));
}

TEST(SubjectValueTest, SettingTheSameValueStillTellsBothListenerKinds) {
    std::vector<std::string> journal;
    Header header(journal);
    SubjectValue<int> value(5);
    value.onNotify().Add(&header, &Header::OnValue);
    value.onNotifyDelta().Add(&header, &Header::OnDelta);

    // Assigning an equal value is not filtered out. Each assignment tells the plain listeners
    // first and the delta listeners next, with the old value before the new one: 5->5, then 5->7.
    value.value(5);
    value.value(7);
    EXPECT_THAT(journal, ElementsAre("value 5", "delta 5->5", "value 7", "delta 5->7"));
    EXPECT_EQ(value.value(), 7);
}

TEST(SubjectValueTest, ConstructionDoesNotNotify) {
    int calls = 0;
    SubjectValue<long long> value(3);
    // Besides construction, this shows that registering does not replay the current value: the
    // listener stays uncalled although the value is already 3.
    value.onNotify().Add([&](const long long&) { ++calls; });
    EXPECT_EQ(calls, 0);
    SubjectValue<int> empty;
    EXPECT_EQ(empty.value(), 0);
}

TEST(SubjectValueTest, SilentSetChangesTheValueWithoutListeners) {
    int calls = 0;
    SubjectValue<int> value;
    value.onNotify().Add([&](const int&) { ++calls; });
    value.onNotifyDelta().Add([&](const int&, const int&) { ++calls; });
    // Both listeners raise the same counter, so a count of 0 covers the plain list and the delta
    // list at once.
    value.Set(9, false);
    EXPECT_EQ(value.value(), 9);
    EXPECT_EQ(calls, 0);
}

TEST(SubjectValueTest, AListenerRegisteredTwiceIsCalledTwiceAndRemovedOneAtATime) {
    std::vector<std::string> journal;
    Header header(journal);
    g_journal = &journal;
    SubjectValue<int> value;
    value.onNotify().Add(&header, &Header::OnValue);
    value.onNotify().Add(&FreeListener);
    // The same object and method a second time makes a second registration. Calls follow
    // registration order, hence value, free, value.
    value.onNotify().Add(&header, &Header::OnValue);

    value.value(1);
    EXPECT_THAT(journal, ElementsAre("value 1", "free 1", "value 1"));

    // Removing takes out the newest registration, so the older one still runs first.
    journal.clear();
    value.onNotify().Remove(&header, &Header::OnValue);
    value.value(2);
    // The order is the proof: taking out the newest of header, free, header leaves header, free.
    // Taking out the oldest would have given free before value.
    EXPECT_THAT(journal, ElementsAre("value 2", "free 2"));

    journal.clear();
    value.onNotify().Remove(&header, &Header::OnValue);
    value.onNotify().Remove(&header, &Header::OnValue);  // not registered any more: nothing
    value.onNotify().Remove(&FreeListener);
    value.value(3);
    EXPECT_THAT(journal, IsEmpty());
    // The journal is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    g_journal = nullptr;
}

TEST(SubjectValueTest, ListenersOfDifferentObjectsAreToldApart) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    Header a(first);
    Header b(second);
    SubjectValue<int> value;
    value.onNotify().Add(&a, &Header::OnValue);
    value.onNotify().Add(&b, &Header::OnValue);
    // Both registrations name the same method, so the object has to be part of the match. Matching
    // by method alone could take out the listener of b.
    value.onNotify().Remove(&a, &Header::OnValue);
    value.onNotifyDelta().Remove(&b, &Header::OnDelta);  // another list: nothing there
    value.value(4);
    EXPECT_THAT(first, IsEmpty());
    EXPECT_THAT(second, ElementsAre("value 4"));
}

TEST(SubjectValueTest, LambdaListenersAreRemovedByTheirKey) {
    std::vector<int> seen;
    SubjectValue<int> value;
    // A lambda has no object and method to name again, so the key returned by Add is the handle
    // for removing it. Whoever drops the key cannot remove that listener this way.
    const ListenerKey key = value.onNotify().Add([&](const int& v) { seen.push_back(v); });
    value.onNotify().Add([&](const int& v) { seen.push_back(-v); });
    value.value(1);
    value.onNotify().Remove(key);
    value.value(2);
    // The first assignment reaches both lambdas and gives 1, -1. After the removal only the
    // negating one is left and gives -2.
    EXPECT_THAT(seen, ElementsAre(1, -1, -2));
}

// A listener that removes itself and adds another during a notification: the one added is
// first told by the next round.
TEST(SubjectValueTest, ListenersAddedDuringANotificationAreToldFromTheNextOne) {
    std::vector<std::string> journal;
    SubjectValue<int> value;
    // Declared before the lambda, which captures it by reference. It gets its value when Add
    // returns, and the lambda first reads it later, during a notification.
    ListenerKey self;
    self = value.onNotify().Add([&](const int& v) {
        journal.push_back("self " + std::to_string(v));
        value.onNotify().Remove(self);
        value.onNotify().Add([&](const int& w) { journal.push_back("late " + std::to_string(w)); });
    });
    value.onNotify().Add([&](const int& v) { journal.push_back("other " + std::to_string(v)); });
    // In the first round self runs, removes itself and adds late, and other still gets its turn:
    // removing an earlier listener does not skip the one after it. In the second round other comes
    // before late, which was added behind it.
    value.value(1);
    value.value(2);
    EXPECT_THAT(journal, ElementsAre("self 1", "other 1", "other 2", "late 2"));
}

TEST(SubjectValueTest, AListenerRemovedDuringANotificationIsNotToldLaterInIt) {
    std::vector<std::string> journal;
    Header later(journal);
    SubjectValue<int> value;
    // The first listener takes out the second before its turn in the same round. A round that went
    // through an untouched copy of the list would still call it and fill the journal.
    value.onNotify().Add([&](const int&) { value.onNotify().Remove(&later, &Header::OnValue); });
    value.onNotify().Add(&later, &Header::OnValue);
    value.value(1);
    EXPECT_THAT(journal, IsEmpty());
    // The one left is the lambda that did the removing.
    EXPECT_EQ(value.onNotify().Count(), 1U);
}

// The world header's way of listening: a component's method, registered for as long as the
// component lives.
TEST(SubjectValueTest, AComponentsListenerEndsWhenTheComponentIsFreed) {
    // Display has no code to unregister itself, so the registration has to end through the
    // component's own lifetime.
    class Display : public engine::Component {
      public:
        void OnValue(const int& value) { seen.push_back(value); }
        std::vector<int> seen;
    };
    engine::Engine engine;
    SubjectValue<int> value;
    auto* display = engine::SceneObject::Create("Display")->AddComponent<Display>();
    value.onNotify().Add(display, &Display::OnValue);
    value.value(1);
    EXPECT_THAT(display->seen, ElementsAre(1));
    // From here on display must not be used. The frame that follows lets the destruction take
    // effect before the listeners are counted.
    engine::Component::Destroy(display);
    engine.RunFrames(1);
    EXPECT_EQ(value.onNotify().Count(), 0U);
    value.value(2);  // would call into the freed component
}

TEST(SubjectValueTest, ANestedSetDoesNotChangeWhatLaterListenersOfTheRoundAreTold) {
    std::vector<std::string> journal;
    SubjectValue<int> value;
    value.onNotify().Add([&](const int& v) {
        if (v == 1) {
            // A silent set in the middle of a round. The next listener is still told 1, the value
            // that started the round, while the stored value is 100 afterwards, so a listener's
            // argument can differ from what value() returns at that moment.
            value.Set(100, false);
        }
    });
    value.onNotify().Add([&](const int& v) { journal.push_back(std::to_string(v)); });
    value.value(1);
    EXPECT_THAT(journal, ElementsAre("1"));
    EXPECT_EQ(value.value(), 100);
}

TEST(SubjectTest, ClearOfAValueSubjectKeepsTheDeltaListeners) {
    int plain = 0;
    int delta = 0;
    Subject<int> subject;
    subject.Clear();  // nothing registered yet: nothing happens
    subject.onNotify.Add([&](const int&) { ++plain; });
    subject.onNotifyDelta.Add([&](const int&, const int&) { ++delta; });
    // Takes out the plain listeners alone; the delta listener stays registered and is counted
    // below.
    subject.Clear();
    // The number of arguments picks the list: one value goes to onNotify, two values go to
    // onNotifyDelta.
    subject.Notify(1);
    subject.Notify(1, 2);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(delta, 1);

    int events = 0;
    Subject<> bare;
    bare.onEvent.Add([&] { ++events; });
    bare.Notify();
    // For a subject without values Clear empties onEvent, so of the two notifications around it
    // just the first is counted.
    bare.Clear();
    bare.Notify();
    Subject<int, std::string> pair;
    std::string last;
    pair.onEvent.Add([&](const int& n, const std::string& s) { last = std::to_string(n) + s; });
    // Both arguments arrive in order, 3 and then "x", which joins to "3x".
    pair.Notify(3, "x");
    EXPECT_EQ(events, 1);
    EXPECT_EQ(last, "3x");
}

class SubjectValueWaitTest : public engine::test::EngineTest {
  protected:
    // Lets the engine go before the base fixture is torn down, as the derived destructor's body
    // runs first.
    ~SubjectValueWaitTest() override { engine.reset(); }

    engine::test::TaskOwner* owner = Make("owner")->AddComponent<engine::test::TaskOwner>();
};

TEST_F(SubjectValueWaitTest, WaitEndsAfterTheNextSetEvenASilentOne) {
    SubjectValue<int> value;
    int actions = 0;
    owner->StartTask("Wait", value.WaitForSetValue([&] { ++actions; }));
    // The action has already run once when StartTask returns, before a frame has passed and before
    // a value is set. It marks the start of the wait, not its end.
    EXPECT_EQ(actions, 1);
    // Time alone does not end the wait, however many of these frames pass without an assignment.
    Frames(3);
    EXPECT_TRUE(owner->IsTaskRunning("Wait"));

    // Ends the wait with notification turned off, so the wait cannot depend on a registered
    // listener.
    value.Set(2, false);
    Frames(1);
    EXPECT_FALSE(owner->IsTaskRunning("Wait"));
}

TEST_F(SubjectValueWaitTest, WaitStartedWithoutActionEndsThroughTheValueProperty) {
    SubjectValue<int> value;
    owner->StartTask("Wait", value.WaitForSetValue());
    // One frame with the task still running shows that the later end is caused by the assignment
    // and not by the missing action.
    Frames(1);
    EXPECT_TRUE(owner->IsTaskRunning("Wait"));
    value.value(1);
    Frames(1);
    EXPECT_FALSE(owner->IsTaskRunning("Wait"));
}

}  // namespace
