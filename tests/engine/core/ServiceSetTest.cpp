// The services an engine owns: one entry per kind, given or made on first use, ended with the
// engine after its scenes, the last made first.
#include "engine/core/ServiceSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CurrentService.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

/// Writes "<name>.gone" into the journal when destroyed.
struct Noted {
    Noted(std::string named, std::vector<std::string>& notes)
        : name(std::move(named)), journal(notes) {}
    virtual ~Noted() { journal.push_back(name + ".gone"); }
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;

    std::string name;
    std::vector<std::string>& journal;
};
struct First : Noted {
    using Noted::Noted;
};
struct Second : Noted {
    using Noted::Noted;
};
struct SecondKind : Second {
    using Second::Second;
};

TEST(ServiceSetTest, EachKindHasOneEntryGivenOrMadeOnce) {
    std::vector<std::string> journal;
    ServiceSet services;
    EXPECT_EQ(services.Find<First>(), nullptr);

    int made = 0;
    const auto make = [&] {
        ++made;
        return std::make_unique<First>("made", journal);
    };
    First& first = services.FindOrMake<First>(make);
    EXPECT_EQ(&services.FindOrMake<First>(make), &first);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(services.Given<First>());

    // A given entry is found under the kind it was given as, not under its own class.
    SecondKind& given = services.Give<Second>(std::make_unique<SecondKind>("given", journal));
    EXPECT_EQ(services.Find<Second>(), &given);
    EXPECT_EQ(services.Find<SecondKind>(), nullptr);
    EXPECT_TRUE(services.Given<Second>());

    // Giving again replaces the entry, destroying the earlier one at once.
    services.Give<First>(std::make_unique<First>("replacement", journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"made.gone"}));
    EXPECT_EQ(services.Find<First>()->name, "replacement");
    EXPECT_TRUE(services.Given<First>());
}

TEST(ServiceSetTest, ClearEndsTheLastMadeFirstAndWhatTheirTeardownMakes) {
    std::vector<std::string> journal;
    ServiceSet services;
    services.Give<First>(std::make_unique<First>("first", journal));

    // An entry whose destructor makes another one: the newcomer still goes in the same Clear.
    struct Maker : Noted {
        Maker(ServiceSet& services, std::vector<std::string>& notes)
            : Noted("maker", notes), set(services) {}
        ~Maker() override {
            set.FindOrMake<Second>([this] { return std::make_unique<Second>("late", journal); });
        }
        ServiceSet& set;
    };
    services.Give<Maker>(std::make_unique<Maker>(services, journal));
    // A lent entry is used but not owned: its lender ends it.
    First lent("lent", journal);
    EXPECT_EQ(&services.Lend<Noted>(lent), &lent);
    EXPECT_EQ(services.Find<Noted>(), &lent);
    EXPECT_TRUE(services.Given<Noted>());
    services.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"maker.gone", "late.gone", "first.gone"}));
    EXPECT_EQ(services.Find<Noted>(), nullptr);
    EXPECT_EQ(services.Find<First>(), nullptr);
    EXPECT_EQ(services.Find<Second>(), nullptr);
}

/// Uses the engine's `First` as its object is destroyed, as a sound player stops its voice.
class UsesFirstWhenDestroyed : public Component {
  public:
    explicit UsesFirstWhenDestroyed(std::vector<std::string>& journal) : _journal(journal) {}

  protected:
    void OnDestroy() override {
        First* first = Engine::Current().Services().Find<First>();
        _journal.push_back(first != nullptr ? "destroyed with " + first->name : "destroyed alone");
    }

  private:
    std::vector<std::string>& _journal;
};

TEST(ServiceSetTest, AnEnginesServicesOutliveItsScenesAndEndWithIt) {
    std::vector<std::string> journal;
    {
        Engine engine;
        engine.Services().Give<First>(std::make_unique<First>("first", journal));
        SceneObject::Create("User")->AddComponent<UsesFirstWhenDestroyed>(journal);
        SceneObject* kept = SceneObject::Create("KeptUser");
        kept->AddComponent<UsesFirstWhenDestroyed>(journal);
        kept->KeepAcrossSceneChanges();
        engine.RunFrames(1);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed with first", "destroyed with first",
                                                 "first.gone"}));
}

// The lookup every service class makes, over a stand-in service.
struct Stand : Noted {
    using Noted::Noted;
};

TEST(CurrentServiceTest, InstalledThenTheEnginesAndOutsideEnginesTheProcesses) {
    std::vector<std::string> journal;
    Stand installed("installed", journal);
    Stand outside("outside", journal);
    int made = 0;
    const auto lookup = [&](Stand* program) -> Stand& {
        return CurrentService<Stand>(
            program,
            [&] {
                ++made;
                return std::make_unique<Stand>("own " + std::to_string(made), journal);
            },
            [&]() -> Stand& { return outside; });
    };

    EXPECT_EQ(&lookup(nullptr), &outside) << "no engine, nothing installed";
    EXPECT_EQ(&lookup(&installed), &installed) << "no engine";
    {
        Engine engine;
        EXPECT_EQ(&lookup(&installed), &installed) << "installed beats the engine's own";
        EXPECT_EQ(made, 0);
        EXPECT_EQ(lookup(nullptr).name, "own 1");
        EXPECT_EQ(lookup(nullptr).name, "own 1") << "made once per engine";
        engine.Services().Give<Stand>(std::make_unique<Stand>("given", journal));
        EXPECT_EQ(journal, (std::vector<std::string>{"own 1.gone"}));
        EXPECT_EQ(lookup(nullptr).name, "given");
        EXPECT_EQ(&lookup(&installed), &installed) << "installed beats given";
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"own 1.gone", "given.gone"}));
    {
        Engine next;
        EXPECT_EQ(lookup(nullptr).name, "own 2") << "a fresh engine, a fresh service";
    }
    EXPECT_EQ(&lookup(nullptr), &outside);
}

}  // namespace
}  // namespace engine
