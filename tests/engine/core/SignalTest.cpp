// Signals: the order of handlers, connections that end with their owner, and what changes to
// the connections mean while an emit runs.
#include "engine/core/Signal.h"

#include "engine/core/Action.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SignalTest : public EngineTest {
  protected:
    /// A handler that writes "<name> <value>" into the journal.
    std::function<void(int)> Note(const std::string& name) {
        return [this, name](int value) { journal.push_back(name + " " + std::to_string(value)); };
    }
};

/// A plain owner that is not a scene object.
struct Listener {
    Lifetime lifetime;
    Lifetime& GetLifetime() { return lifetime; }
};

TEST_F(SignalTest, HandlersRunInTheOrderTheyWereConnected) {
    Signal<int> signal;
    const ScopedConnection a = signal.Connect(Note("a"));
    const ScopedConnection b = signal.Connect(Note("b"));
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_THAT(journal, ElementsAre("a 1", "b 1", "a 2", "b 2"));
    EXPECT_EQ(signal.ConnectionCount(), 2U);
}

TEST_F(SignalTest, AScopedConnectionEndsWhenItGoes) {
    Signal<int> signal;
    {
        const ScopedConnection kept = signal.Connect(Note("scoped"));
        signal.Emit(1);
    }
    ScopedConnection moved = signal.Connect(Note("moved"));
    ScopedConnection target = std::move(moved);
    EXPECT_FALSE(moved.Connected());
    signal.Emit(2);
    target = signal.Connect(Note("replaced"));  // the old one ends
    signal.Emit(3);
    target.Disconnect();
    signal.Emit(4);
    EXPECT_THAT(journal, ElementsAre("scoped 1", "moved 2", "replaced 3"));
    EXPECT_TRUE(signal.Empty());
    EXPECT_FALSE(signal.Connect(nullptr).Connected()) << "an empty handler connects nothing";
}

TEST_F(SignalTest, AHandlerThatDisconnectsItselfIsNotCalledAgain) {
    Signal<int> signal;
    ScopedConnection self;
    self = signal.Connect([&](int value) {
        journal.push_back("self " + std::to_string(value));
        self.Disconnect();
    });
    const ScopedConnection after = signal.Connect(Note("after"));
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_THAT(journal, ElementsAre("self 1", "after 1", "after 2"));
}

TEST_F(SignalTest, AHandlerDisconnectedByAnEarlierOneIsSkippedInThatEmit) {
    Signal<int> signal;
    ScopedConnection later;
    const ScopedConnection first = signal.Connect([&](int value) {
        journal.push_back("first " + std::to_string(value));
        later.Disconnect();
    });
    later = signal.Connect(Note("later"));
    signal.Emit(1);
    EXPECT_THAT(journal, ElementsAre("first 1"));
    EXPECT_EQ(signal.ConnectionCount(), 1U);
}

TEST_F(SignalTest, AHandlerConnectedDuringAnEmitIsFirstCalledByTheNext) {
    Signal<int> signal;
    std::vector<ScopedConnection> added;
    const ScopedConnection adder = signal.Connect([&](int value) {
        journal.push_back("adder " + std::to_string(value));
        added.push_back(signal.Connect(Note("added" + std::to_string(value))));
    });
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_THAT(journal, ElementsAre("adder 1", "adder 2", "added1 2"));
}

TEST_F(SignalTest, AnOwnersHandlersStopWhenTheOwnerIsFreed) {
    Signal<int> signal;
    SceneObject* object = Make("listener");
    auto* component = object->AddComponent<TaskOwner>();
    signal.Connect(*object, Note("object"));
    const Connection handle = signal.Connect(*component, Note("component"));
    signal.Emit(1);
    SceneObject::Destroy(object);
    signal.Emit(2);  // destruction waits for the end of the frame
    Frames(1);
    signal.Emit(3);
    EXPECT_THAT(journal, ElementsAre("object 1", "component 1", "object 2", "component 2"));
    EXPECT_FALSE(handle.Connected());
    EXPECT_TRUE(signal.Empty());
}

TEST_F(SignalTest, AnOwnerFreedDuringAnEmitIsNotCalledAfterwards) {
    Signal<int> signal;
    auto owner = std::make_unique<Listener>();
    const ScopedConnection first = signal.Connect([&](int) { owner.reset(); });
    signal.Connect(*owner, Note("owned"));
    signal.Emit(1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(signal.ConnectionCount(), 1U);
}

TEST_F(SignalTest, AnOwnerThatHasEndedConnectsNothing) {
    Signal<int> signal;
    Listener owner;
    owner.lifetime.End();
    EXPECT_FALSE(signal.Connect(owner, Note("late")).Connected());
    signal.Emit(1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(SignalTest, ConnectionsMayOutliveTheSignal) {
    std::optional<ScopedConnection> scoped;
    Connection handle;
    {
        Signal<int> signal;
        scoped = signal.Connect(Note("scoped"));
        Listener owner;
        handle = signal.Connect(owner, Note("owned"));
        EXPECT_TRUE(scoped->Connected());
    }
    EXPECT_FALSE(scoped->Connected());
    EXPECT_FALSE(handle.Connected());
    handle.Disconnect();
    scoped.reset();  // disconnecting from a signal that is gone does nothing
}

TEST_F(SignalTest, AHandlerMayDestroyTheSignalItRunsFrom) {
    auto signal = std::make_unique<Signal<int>>();
    const ScopedConnection destroyer = signal->Connect([&](int value) {
        journal.push_back("destroyer " + std::to_string(value));
        signal.reset();
    });
    const ScopedConnection after = signal->Connect(Note("after"));
    signal->Emit(1);
    EXPECT_THAT(journal, ElementsAre("destroyer 1"));
    EXPECT_FALSE(after.Connected());
}

TEST_F(SignalTest, DisconnectingEverythingDuringAnEmitStopsIt) {
    Signal<int> signal;
    const ScopedConnection first = signal.Connect([&](int value) {
        journal.push_back("first " + std::to_string(value));
        signal.DisconnectAll();
    });
    const ScopedConnection second = signal.Connect(Note("second"));
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_THAT(journal, ElementsAre("first 1"));
}

// What a handler owns is freed when its connection ends, and may end another connection of the
// same signal then (a system owned by one frame hook that holds a connection of its own).
TEST_F(SignalTest, FreeingAHandlerMayEndAnotherConnection) {
    class EndsOnFree {
      public:
        explicit EndsOnFree(ScopedConnection& other) : _other(other) {}
        ~EndsOnFree() { _other.Disconnect(); }
        EndsOnFree(const EndsOnFree&) = delete;
        EndsOnFree& operator=(const EndsOnFree&) = delete;

      private:
        ScopedConnection& _other;
    };
    Signal<int> signal;
    ScopedConnection other = signal.Connect(Note("other"));
    auto owned = std::make_shared<EndsOnFree>(other);
    ScopedConnection owning = signal.Connect([owned](int) {});
    owned.reset();
    owning.Disconnect();
    signal.Emit(1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(signal.Empty());
}

// An emit from a handler runs in full before the outer emit goes on; what the inner one ends
// stays ended for the outer one.
TEST_F(SignalTest, AnEmitFromAHandlerRunsInFullFirst) {
    Signal<int> signal;
    ScopedConnection last;
    ScopedConnection added;
    const ScopedConnection nesting = signal.Connect([&](int value) {
        journal.push_back("nesting " + std::to_string(value));
        if (value == 1) {
            added = signal.Connect(Note("added"));
            signal.Emit(2);
        }
    });
    const ScopedConnection middle = signal.Connect([&](int value) {
        journal.push_back("middle " + std::to_string(value));
        if (value == 2) {
            last.Disconnect();
        }
    });
    last = signal.Connect(Note("last"));
    signal.Emit(1);
    EXPECT_THAT(journal, ElementsAre("nesting 1", "nesting 2", "middle 2", "added 2", "middle 1"));
    EXPECT_EQ(signal.ConnectionCount(), 3U);
}

// The single-handler field: bound to an owner, it does nothing once the owner is freed.
TEST_F(SignalTest, AnActionBoundToAnOwnerStopsWhenTheOwnerIsFreed) {
    Action<int> field;
    SceneObject* object = Make("owner");
    auto* owner = object->AddComponent<TaskOwner>();
    field.Bind(*owner, Note("bound"));
    field(1);
    Component::Destroy(owner);
    Frames(1);
    EXPECT_FALSE(field.IsBound());
    field(2);
    field = Note("plain");  // a plain handler has no owner to wait for
    field(3);
    EXPECT_THAT(journal, ElementsAre("bound 1", "plain 3"));
}

}  // namespace
}  // namespace engine::test
