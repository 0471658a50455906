// The framework's own popups driven through their buttons: the generic dialog's layouts and
// callbacks, the quit confirmation and the notice page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/InputDriver.h"
#include "engine/core/Log.h"
#include "engine/platform/AppQuit.h"
#include "engine/platform/ServiceProcess.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TempFolder.h"
#include "engine/ui/Text.h"
#include "game/data/TableController.h"
#include "game/ui/InAppWebView.h"
#include "game/ui/PopupTest.h"
#include "game/ui/Popup_Common.h"
#include "game/ui/Popup_Notice.h"
#include "game/ui/Popup_Quit.h"
#include "support/EngineTest.h"

namespace popup_test {
namespace {

// Drives the common, quit and notice popups by tapping their buttons on the popup canvas and then
// reading the controller, the texts and the quit request. The fixture loads the popup scene, then
// publishes a TableController through its static instance. Each derived fixture or test gets a
// popup from the controller, opens it and taps by object path. State held outside the engine,
// namely the table instance, the quit request and PATH, has to be put back when a test ends.
class FrameworkPopupsTest : public PopupTest {
  protected:
    // Members are built before this body runs, so the scene is loaded and its controller
    // initialised before the table instance is set. The component only points at the fixture's
    // table and does not own it.
    FrameworkPopupsTest() {
        auto* tables = Make("TableController")->AddComponent<TableController>();
        tables->dataTable = &table;
        TableController::instance = tables;
    }
    ~FrameworkPopupsTest() override {
        // The engine goes first, while the table its component points to still exists. Left to the
        // base class, it would be destroyed after this class's members, table included.
        engine.reset();
        TableController::instance = nullptr;
        // The quit request outlives the engine, so without this a test that taps "yes" would leave
        // it set for the next one.
        engine::AppQuit::Clear();
    }

    /// Taps the object at `path` below the popup canvas.
    void Tap(const std::string& path) {
        // A failed assertion here returns from Tap only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(driver.TapOn("PopupCanvas/" + path)) << path;
        driver.Run();
    }
    [[nodiscard]] static bool Shown(const engine::SceneObject* object) {
        return object->ActiveSelf();
    }

    DataTable table;
    PopupScene scene{*engine};
};

class Popup_CommonTest : public FrameworkPopupsTest {
  protected:
    Popup_Common* Open() {
        auto* popup = scene.controller->GetPopup<Popup_Common>(E_POPUP::Common);
        if (popup != nullptr) {
            // The popup is opened before the caller sees it, so PopupInit runs afterwards, on a
            // popup whose buttons and texts have just been reset.
            popup->OpenPopup();
        }
        return popup;
    }
};

TEST_F(Popup_CommonTest, TheTypeChoosesTheButtons) {
    const struct {
        eCommonPopupType type;
        bool yes;
        bool no;
        bool close;
    } cases[] = {
        {eCommonPopupType::YesNoClose, true, true, true},
        {eCommonPopupType::YesClose, true, false, true},
        {eCommonPopupType::YesNo, true, true, false},
        {eCommonPopupType::Yes, true, false, false},
        {eCommonPopupType::Close, false, false, true},
    };
    for (const auto& c : cases) {
        Popup_Common* popup = Open();
        ASSERT_NE(popup, nullptr);
        // This matters from the second pass on. YesClose hides "no", for example, and the
        // following pass must find it shown again before PopupInit chooses the buttons for YesNo.
        EXPECT_TRUE(Shown(popup->yes) && Shown(popup->no) && Shown(popup->close))
            << "opening shows every button again";
        popup->PopupInit(c.type, "Title", "Contents");
        EXPECT_EQ(Shown(popup->yes), c.yes) << static_cast<int>(c.type);
        EXPECT_EQ(Shown(popup->no), c.no) << static_cast<int>(c.type);
        EXPECT_EQ(Shown(popup->close), c.close) << static_cast<int>(c.type);
        // Each pass has to end with the popup closed so that the next one tests a fresh opening.
        popup->ClosePopup(false);
    }
}

TEST_F(Popup_CommonTest, AnEmptyTitleIsHiddenAndOpeningClearsTheTexts) {
    Popup_Common* popup = Open();
    popup->PopupInit(eCommonPopupType::Close, "", "Something happened");
    EXPECT_FALSE(Shown(&popup->text_title->GetObject()));
    EXPECT_EQ(popup->text_contents->GetText(), "Something happened");
    popup->ClosePopup(false);

    popup = Open();
    // Read before PopupInit is called again, so the earlier "Something happened" can only have
    // been cleared by opening.
    EXPECT_EQ(popup->text_contents->GetText(), "");
    popup->PopupInit(eCommonPopupType::Yes, "Notice", "Again");
    // The first showing hid the title object, so a non-empty title has to switch it back on as
    // well as set its text.
    EXPECT_TRUE(Shown(&popup->text_title->GetObject()));
    EXPECT_EQ(popup->text_title->GetText(), "Notice");
}

TEST_F(Popup_CommonTest, EachButtonRunsItsCallbackThenCloses) {
    // PopupInit takes two callbacks for three buttons: "no" and "close" share the second, which is
    // why both rows expect "close".
    const struct {
        const char* button;
        const char* expected;
    } cases[] = {{"yes", "yes"}, {"no", "close"}, {"close", "close"}};
    for (const auto& c : cases) {
        journal.clear();
        Popup_Common* popup = Open();
        // Each callback records whether the popup was still open when it ran. A callback run after
        // closing would write "yes late" or "close late", so one comparison checks both the choice
        // of callback and the order.
        popup->PopupInit(
            eCommonPopupType::YesNoClose, "Title", "Contents",
            [&] { journal.push_back(scene.controller->IsPopupOpen() ? "yes" : "yes late"); },
            [&] { journal.push_back(scene.controller->IsPopupOpen() ? "close" : "close late"); });
        Tap(std::string("Popup_Common/Panel/") + c.button);
        // Comparing the whole journal also catches a callback that runs twice or a second one that
        // runs too.
        EXPECT_EQ(journal, std::vector<std::string>{c.expected}) << c.button;
        EXPECT_FALSE(scene.controller->IsPopupOpen()) << c.button;
        EXPECT_FALSE(scene.BlockActive());
    }
}

TEST_F(Popup_CommonTest, WithoutCallbacksTheButtonsOnlyClose) {
    Open()->PopupInit(eCommonPopupType::YesNoClose, "Title", "Contents");
    Tap("Popup_Common/Panel/yes");
    EXPECT_FALSE(scene.controller->IsPopupOpen());
}

TEST_F(FrameworkPopupsTest, QuitAsksTheAppToEndOrCloses) {
    auto* quit = scene.controller->GetPopup<Popup_Quit>(E_POPUP::Quit);
    ASSERT_NE(quit, nullptr);
    quit->OpenPopup();
    Tap("Popup_Quit/Panel/no");
    EXPECT_FALSE(scene.controller->IsPopupOpen());
    EXPECT_FALSE(engine::AppQuit::Requested());

    // Closing ended the first hand-out, so the popup is requested again before the second button
    // is tried.
    scene.controller->GetPopup<Popup_Quit>(E_POPUP::Quit)->OpenPopup();
    Tap("Popup_Quit/Panel/yes");
    EXPECT_TRUE(engine::AppQuit::Requested());
}

// The browser is a stand-in on PATH that writes the address it was given.
class Popup_NoticeTest : public FrameworkPopupsTest {
  protected:
    // Puts a script named xdg-open in a folder at the front of PATH, where it is found before one
    // installed on the system. The script needs its execute permission to be started.
    Popup_NoticeTest() {
        std::filesystem::create_directory(folder.Path() / "bin");
        // The script appends its first argument and a newline, so two openings leave two lines in
        // "opened" and a repeated launch can be counted.
        engine::testing::WriteRaw(folder.Path() / "bin/xdg-open",
                                  "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" +
                                      (folder.Path() / "opened").string() + "\"\n");
        ::chmod((folder.Path() / "bin/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        // Copied into a string before setenv runs, because the pointer from getenv need not stay
        // valid once the variable is changed.
        _oldPath = path != nullptr ? path : "";
        ::setenv("PATH", ((folder.Path() / "bin").string() + ":" + _oldPath).c_str(), 1);
    }
    // PATH belongs to the whole process, so later tests would otherwise keep searching this
    // fixture's folder first.
    ~Popup_NoticeTest() override { ::setenv("PATH", _oldPath.c_str(), 1); }

    Popup_Notice* Open() {
        auto* notice = scene.controller->GetPopup<Popup_Notice>(E_POPUP::Notice);
        if (notice != nullptr) {
            notice->OpenPopup();
        }
        // The page is opened by a separate process. Waiting for it here means Opened reads what
        // the script has finished writing.
        engine::ServiceProcess::WaitForAll();
        return notice;
    }
    [[nodiscard]] std::string Opened() const {
        // The script creates the file on its first run, so a missing file means that no page was
        // opened and gives an empty string.
        return std::filesystem::exists(folder.Path() / "opened")
                   ? engine::testing::ReadRaw(folder.Path() / "opened")
                   : std::string();
    }

    // The engine owns the settings and this reference is valid only as long as the engine. A test
    // must set "notice_url" before calling Open, since the address is read while the popup opens.
    engine::Settings& settings{
        engine->Services().Give<engine::Settings>(std::make_unique<engine::Settings>())};

  private:
    std::string _oldPath;
};

TEST_F(Popup_NoticeTest, TheNoticePageOpensAndTheCloseButtonRemovesIt) {
    settings.Set("notice_url", "https://example.com/notice");
    Popup_Notice* notice = Open();
    ASSERT_NE(notice, nullptr);
    engine::SceneObject* view = notice->WebViewObject();
    ASSERT_NE(view, nullptr);
    const auto* web = view->GetComponent<InAppWebView>();
    EXPECT_EQ(web->Url(), "https://example.com/notice");
    EXPECT_TRUE(web->Visible());
    EXPECT_FALSE(web->Transparent());
    const InAppWebView::Margins margins = web->GetMargins();
    EXPECT_EQ(margins.left, 100);
    EXPECT_EQ(margins.top, 220);
    EXPECT_EQ(margins.right, 100);
    EXPECT_EQ(margins.bottom, 100);
    EXPECT_EQ(Opened(), "https://example.com/notice\n");

    Tap("Popup_Notice/btn_Close");
    EXPECT_FALSE(scene.controller->IsPopupOpen());
    // The closed popup is kept for reuse, so it can still be asked for its view. Only the view
    // below it is removed.
    EXPECT_EQ(notice->WebViewObject(), nullptr);
    EXPECT_EQ(notice->GetTransform().Find("WebView"), nullptr) << "the view's object is gone";

    Open();
    EXPECT_EQ(Opened(), "https://example.com/notice\nhttps://example.com/notice\n")
        << "every showing opens the page";
}

TEST_F(Popup_NoticeTest, WithoutAnAddressNothingOpens) {
    // Capturing has to begin before Open, because the message naming the absent setting is logged
    // during opening.
    engine::ScopedLogCapture log;
    Popup_Notice* notice = Open();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(log.Contains("notice_url"));
    EXPECT_EQ(Opened(), "");
    EXPECT_TRUE(scene.controller->IsPopupOpen()) << "the popup itself still shows";
}

}  // namespace
}  // namespace popup_test
