/*
 * Drives the support popup with taps on screen points and waits for the answers of a server
 * started by the test itself. SetUp starts the server, loads the start scene against its ports,
 * waits for the login, and then loads a plain scene whose popup cache must hold the support popup.
 * From there the test alternates between tapping, which needs an active object, and pumping frames
 * until a counter or an object shows that the answer has come. The counters are raised by
 * Messenger listeners that capture the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CommandEvents.h"
#include "game/events/PopupEvent.h"
#include "game/net/InternetChecker.h"
#include "game/popups/PopupManagerLight.h"
#include "game/storage/PrefsTestFolder.h"
#include "game/support/SupportPopupController.h"
#include "game/ui/UiLayout.h"
#include "server/GameServer.h"
#include "support/FramePump.h"
#include "support/InputPump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGame.h"
#include "support/PackageTables.h"

namespace game {

namespace {

using protocol::PopupType;

// The support popup over the start scene, against the reference server on loopback: every
// list, conversation and change comes from the server's store.
class SupportRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        UsePackageTablesInEnglish();
        engine::DeviceInfo::SetDeviceIdOverride("support-round-trip");
        server = std::make_unique<server::GameServer>(LoopbackServerConfig());
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        // Added before the scene loads, because the login can arrive as soon as frames run.
        Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS, [this] { ++logins; });
        ASSERT_TRUE(LoadLoopbackStartScene(app, CONNECTION_TYPE::IP_SOCKET, server->tcpPort(),
                                           server->httpPort()));
        ASSERT_TRUE(PumpUntil(app, [&] {
            return logins > 0 && InternetChecker::Instance &&
                   InternetChecker::Instance->IsInternetAndServerReachable();
        }));
        // A plain scene with a canvas, which the popup queue fills with its popups.
        app.scenes().Register(1, "SupportScene", [](engine::Scene&) {
            UiLayout::ScreenCanvas({2048, 1536})->SetActive(true);
        });
        Messenger<>::AddListener(POPUP_EVENTS::POPUPS_INITED, [this] { ++inited; });
        ASSERT_TRUE(app.scenes().LoadScene(1));
        ASSERT_TRUE(PumpUntil(app, [&] { return inited > 0; }));
        ASSERT_GT(PopupManagerLight::Instance->popupsCache.count(PopupType::SUPPORT), 0U);
        if (!engine::EventSystem::current()) {
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        }
        // A report counts even when its optional is empty, so the counter tells that an answer was
        // delivered and not what it held.
        Messenger<std::optional<protocol::BugReportView>>::AddListener(
            protocol::SUPPORT_COMMAND::GET_BUGREPORT,
            [this](const std::optional<protocol::BugReportView>&) { ++reports; });
    }
    void TearDown() override {
        app.scenes().UnloadAll();
        engine::DeviceInfo::SetDeviceIdOverride("");
        MessengerInternal::Reset();
    }

    // Relies on SetUp having asserted that the cache holds the support popup.
    SupportPopupController& Support() {
        return *PopupManagerLight::Instance->popupsCache[PopupType::SUPPORT]
                    ->GetComponent<SupportPopupController>();
    }
    static bool Active(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object && object->activeInHierarchy();
    }
    bool Tap(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        if (!object || !object->activeInHierarchy()) {
            ADD_FAILURE() << "no visible " << name;
            return false;
        }
        // The cast needs the named object to have a RectTransform. A rect of {100, 50, 40, 20} is
        // tapped at (120, 60).
        const engine::Rect r = static_cast<engine::RectTransform&>(object->transform()).WorldRect();
        input.Tap({r.x + r.width / 2, r.y + r.height / 2});
        return true;
    }
    // Waits for the next list from the server and for its rows.
    bool AwaitList(const std::string& shownRow) {
        // The count is read on entry, so a report delivered earlier does not end the wait. With an
        // empty shownRow the second wait ends at once.
        const int before = reports;
        return PumpUntil(app, [&] { return reports > before; }) &&
               PumpUntil(app, [&] { return shownRow.empty() || Active(shownRow); });
    }

    PrefsTestFolder folder;
    LogCapture log;
    // Members are destroyed in reverse order, so the app goes before the server it talks to, and
    // the input pump before the app it refers to.
    std::unique_ptr<server::GameServer> server;
    engine::Application app;
    InputPump input{app};
    int logins = 0;
    int reports = 0;
    int inited = 0;
};

TEST_F(SupportRoundTripTest, ARequestIsCreatedReadClosedAndDeletedThroughTheServer) {
    PopupManagerLight::Instance->ShowPopup(PopupType::SUPPORT);
    ASSERT_TRUE(AwaitList(""));
    EXPECT_TRUE(Active("SupportNoRequests"));
    ASSERT_TRUE(Tap("SupportNew"));
    SupportPopupController& support = Support();
    support.sendComplaintScript->topicField->SetText("  The cat \xF0\x9F\x90\xB1 ");
    support.sendComplaintScript->textField->SetText("\xD0\x9A\xD0\xBE\xD1\x82 loses colour\n");
    ASSERT_TRUE(Tap("SupportSubmit"));
    ASSERT_TRUE(AwaitList("SupportRow:1"));
    EXPECT_TRUE(PopupManagerLight::Instance->popupsCache[PopupType::COMPLAINT_CREATED]
                    ->activeInHierarchy());
    // Taps go to a screen point and not to an object, so the confirmation is hidden before the row
    // is tapped.
    PopupManagerLight::Instance->popupsCache[PopupType::COMPLAINT_CREATED]->SetActive(false);

    ASSERT_TRUE(Tap("SupportRow:1"));
    // The size is compared first, since there may be no item to index until the conversation
    // arrives.
    ASSERT_TRUE(PumpUntil(app, [&] {
        return support.complaintMessagesController->items.size() == 1 &&
               support.complaintMessagesController->items[0]->sized;
    }));
    // The spaces around the typed topic and the newline after the typed text are gone, while the
    // non-ASCII bytes come back unchanged.
    EXPECT_EQ(support.complaintMessagesController->titleText->text(), "The cat \xF0\x9F\x90\xB1");
    EXPECT_EQ(support.complaintMessagesController->items[0]->messageText->text(),
              "\xD0\x9A\xD0\xBE\xD1\x82 loses colour");
    EXPECT_EQ(support.complaintMessagesController->items[0]->authorText->text(), "You");

    support.complaintMessagesController->answerField->SetText("It is the music book too.");
    ASSERT_TRUE(Tap("SupportAnswerSend"));
    ASSERT_TRUE(PumpUntil(app, [&] {
        return support.complaintMessagesController->items.size() == 2 &&
               support.complaintMessagesController->items[1]->sized;
    }));
    EXPECT_EQ(support.complaintMessagesController->items[1]->messageText->text(),
              "It is the music book too.");

    ASSERT_TRUE(Tap("SupportBack"));
    ASSERT_TRUE(Tap("SupportClose:1"));
    ASSERT_TRUE(AwaitList(""));
    EXPECT_TRUE(Active("SupportNoRequests")) << "no open request is left";
    ASSERT_TRUE(Tap("SupportTabClosed"));
    // Waits for the row's button and not for a report, so the test does not depend on the tab
    // switch asking the server again.
    ASSERT_TRUE(PumpUntil(app, [&] { return Active("SupportDelete:1"); }));
    ASSERT_TRUE(Tap("SupportDelete:1"));
    ASSERT_TRUE(AwaitList(""));
    // Deleting keeps the closed tab selected, so the empty notice seen here belongs to the closed
    // list.
    EXPECT_EQ(support.strategy, SupportPopupController::SUPPORT_STRATEGY::CLOSE_COMPLAINTS);
    EXPECT_TRUE(Active("SupportNoRequests"));
    EXPECT_TRUE(support.bugReport->closedComplaints.empty());
}

}  // namespace

}  // namespace game
