// The engine's services as the game reaches them: each Instance() answers the one installed for
// the process, else the current engine's (given to it or its own), fresh with each engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/AdvertServiceLocal.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/LeaderboardServiceLocal.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/NotificationServiceLocal.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/PushService.h"
#include "engine/platform/PushServiceLocal.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// One row per service: its kind, a fresh object of it, and the program's installation.
template <class Kind, class Made>
struct Row {
    using Service = Kind;
    // The object is returned as its service type, so the tests can hand it to an engine or install
    // it without knowing the concrete class.
    static std::unique_ptr<Kind> Make() { return std::make_unique<Made>(); }
    // Takes a plain pointer: the caller keeps ownership and must install nullptr before the object
    // goes away.
    static void Install(Kind* service) { Kind::SetInstance(service); }
};
struct PrefsRow : Row<PrefsStore, PrefsStore> {};
struct MixerRow : Row<Mixer, HeadlessMixer> {};
struct SettingsRow : Row<Settings, Settings> {};
struct AdvertRow : Row<AdvertService, AdvertServiceLocal> {};
struct PushRow : Row<PushService, PushServiceLocal> {};
struct LeaderboardRow : Row<LeaderboardService, LeaderboardServiceLocal> {};
struct NotificationRow : Row<NotificationService, NotificationServiceLocal> {};
// Written out instead of derived from Row, because Row::Make passes no constructor arguments and
// Resources is built here from a list of folders.
struct ResourcesRow {
    using Service = Resources;
    static std::unique_ptr<Resources> Make() {
        return std::make_unique<Resources>(std::vector<std::filesystem::path>{"/nowhere"});
    }
    static void Install(Resources* service) { Resources::SetInstance(service); }
};

template <class R>
class EngineServicesTest : public ::testing::Test {};

using Rows = ::testing::Types<PrefsRow, MixerRow, SettingsRow, AdvertRow, PushRow, LeaderboardRow,
                              NotificationRow, ResourcesRow>;
TYPED_TEST_SUITE(EngineServicesTest, Rows);

TYPED_TEST(EngineServicesTest, EachEngineHasItsOwnUntilItEnds) {
    using Service = typename TypeParam::Service;
    Service* first = nullptr;
    {
        Engine engine;
        // The first call to Instance() inside an engine's life makes the engine's own service; the
        // later calls return that same object.
        first = &Service::Instance();
        EXPECT_EQ(&Service::Instance(), first) << "one per engine";
        EXPECT_EQ(engine.Services().template Find<Service>(), first) << "owned by the engine";
    }
    Engine next;
    // Find only looks and makes nothing, so it must be asked before Instance() is. Checking for
    // null is also firmer than comparing addresses across the two engines, since a freed address
    // can be used again.
    EXPECT_EQ(next.Services().template Find<Service>(), nullptr) << "the first engine's ended";
    Service& second = Service::Instance();
    EXPECT_EQ(next.Services().template Find<Service>(), &second);
}

TYPED_TEST(EngineServicesTest, TheInstalledOneBeatsOneGivenToTheEngineWhichBeatsItsOwn) {
    using Service = typename TypeParam::Service;
    // Declared before the engine, so it is destroyed after it.
    const std::unique_ptr<Service> installed = TypeParam::Make();
    Engine engine;
    // Makes the engine's own service first, so that Give has something to take precedence over.
    // Only the address is used afterwards, so nothing here depends on whether the old object lives
    // on.
    Service& own = Service::Instance();
    Service& given = engine.Services().template Give<Service>(TypeParam::Make());
    EXPECT_NE(&given, &own);
    EXPECT_EQ(&Service::Instance(), &given);
    TypeParam::Install(installed.get());
    EXPECT_EQ(&Service::Instance(), installed.get());
    // Uninstalling has to happen before the unique_ptr frees the object, or the process-wide
    // pointer would dangle and later tests would reach it.
    TypeParam::Install(nullptr);
    EXPECT_EQ(&Service::Instance(), &given) << "the engine's again once uninstalled";
}

TYPED_TEST(EngineServicesTest, OutsideEnginesTheInstalledOneOrOneForTheProcess) {
    using Service = typename TypeParam::Service;
    // No engine exists at this point, so this is the object kept for the process. It must still be
    // the same one after an engine has come and gone, which the last line checks.
    Service& process = Service::Instance();
    EXPECT_EQ(&Service::Instance(), &process);
    const std::unique_ptr<Service> installed = TypeParam::Make();
    TypeParam::Install(installed.get());
    EXPECT_EQ(&Service::Instance(), installed.get());
    TypeParam::Install(nullptr);
    {
        Engine engine;
        // A running engine hides the process's object behind a service of its own, even though
        // nothing was given to it.
        EXPECT_NE(&Service::Instance(), &process);
    }
    EXPECT_EQ(&Service::Instance(), &process);
}

}  // namespace
}  // namespace engine
