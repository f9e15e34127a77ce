/*
 * Follows the update button from the news that an update is needed to the opening of the address.
 * The tests play the server by broadcasting on the messenger: NeedUpdate shows the button and
 * makes it ask for the address, and AnswerUrl supplies it. Pressing the button raises the age
 * gate, and a success of that gate opens the address, which lands in opened. The address has to
 * arrive before the gate is passed for there to be something to open.
 */
#include "game/popups/UpdateButtonController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Localization.h"
#include "game/app/UpdateButtonBuilder.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/DevelopmentManager.h"
#include "protocol/CommandEnums.h"
#include "tests/game/popups/PopupSceneFixture.h"

namespace game {

namespace {

using NEED_UPDATE_EVENT = DevelopmentManager::DEVELOPMENT_EVENT;

// The number expected in the command field of the message that asks for the address.
constexpr int kPlatformUrls = 8008;

// The button on a row of the lobby's interface, after the element it is drawn above, with the
// popups' age gate and the development switches.
class UpdateButtonControllerTest : public PopupSceneFixture {
protected:
    void SetUp() override {
        PopupSceneFixture::SetUp();
        // Only the command number of each outgoing message is kept. Text that is not JSON makes
        // the parser throw.
        Messenger<std::string>::AddListener(CONNECTION_EVENT::SEND_MESSAGE,
                                            [this](const std::string& text) {
                                                const auto envelope = nlohmann::json::parse(text);
                                                sent.push_back(envelope["command"].get<int>());
                                            });
        engine::GameObject::Create("DevelopmentManager")->AddComponent<DevelopmentManager>();
        // The carousel takes index 0 and the title comes after it; the builder then puts the
        // button between them, at index 1. The row is switched on last, with its children in
        // place.
        row = ui->Element("LobbyUI", {0, 0, 1024, 768});
        ui->Element("Carousel", {0, 0, 1024, 768}, row)->SetActive(true);
        ui->Element("LobbyTitle", {0, 600, 1024, 100}, row)->SetActive(true);
        button = UpdateButtonBuilder::Build(row, 768, 270);
        controller = button->GetComponent<UpdateButtonController>();
        row->SetActive(true);
        input->Frame();
    }
    void TearDown() override {
        // The app is closed while the manager's instance is still set. The base closes it again,
        // so CloseApp has to bear a second call.
        CloseApp();
        DevelopmentManager::Instance = nullptr;
        PopupSceneFixture::TearDown();
    }

    void NeedUpdate(bool needUpdate) {
        Messenger<bool>::Broadcast(NEED_UPDATE_EVENT::NEED_UPDATE, needUpdate);
        input->Frame();
    }
    // Runs no frame: the controller stores the address during the broadcast, and a test reads it
    // right after.
    void AnswerUrl(const std::string& url) {
        Messenger<std::string>::Broadcast(protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE, url);
    }
    engine::GameObject* Gate() { return popups->popupsCache[protocol::PopupType::AGE_CHECK].Get(); }

    engine::GameObject* row = nullptr;
    engine::GameObject* button = nullptr;
    UpdateButtonController* controller = nullptr;
    std::vector<int> sent;
};

TEST_F(UpdateButtonControllerTest, ShownWithItsTextsAndAddressAskedOnlyWhenAnUpdateIsNeeded) {
    EXPECT_FALSE(button->activeSelf()) << "hidden until the server says so";
    NeedUpdate(false);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(sent.empty());

    NeedUpdate(true);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(sent, std::vector<int>{kPlatformUrls});
    EXPECT_EQ(button->transform().GetSiblingIndex(), 1) << "drawn above the first element only";
    EXPECT_EQ(controller->updateButton->text(), engine::Localization::Get("update"));
    EXPECT_EQ(controller->updateDescriprion->text(),
              engine::Localization::Get("update_description"));
    EXPECT_TRUE(engine::ScreenObjects::FindVisible("UpdateDescription").has_value());

    // A second login's answer shows it again and asks again.
    NeedUpdate(true);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(sent, (std::vector<int>{kPlatformUrls, kPlatformUrls}));
    AnswerUrl("https://example.org/update");
    EXPECT_EQ(controller->platformUpdateUrl, "https://example.org/update");
}

TEST_F(UpdateButtonControllerTest, TheAddressOpensOnlyAfterAGateTheButtonAskedFor) {
    NeedUpdate(true);
    AnswerUrl("https://example.org/update");

    // A gate passed for the parents' page is not the button's.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
    EXPECT_TRUE(opened.empty());

    ASSERT_TRUE(Tap("UpdateButton"));
    EXPECT_TRUE(Gate()->activeSelf());
    // The gate's panel fits itself to the screen at the end of a frame, so the digits are looked
    // up only after this one.
    input->Frame();
    // Against the fixed 2024 this makes 9 years, which the gate refuses; 1980 below makes 44.
    TypeYear("2015");
    EXPECT_FALSE(Gate()->activeSelf());
    EXPECT_TRUE(opened.empty()) << "a wrong year opens nothing";

    ASSERT_TRUE(Tap("UpdateButton"));
    input->Frame();
    TypeYear("1980");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/update"});
    // A second success without a new tap: had the button kept listening, opened would hold two
    // addresses.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    EXPECT_EQ(opened.size(), 1u) << "it stops listening with its gate";
}

TEST_F(UpdateButtonControllerTest, AnAddressThatIsNotAWebPageOrIsEmptyIsNotOpened) {
    NeedUpdate(true);
    for (const std::string url : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        AnswerUrl(url);
        // Cleared for each address, or the warning from the one before would be counted again.
        log.Clear();
        controller->UpdateClient();
        ASSERT_TRUE(Gate()->activeSelf());
        Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
        // The test itself broadcast the success, not the gate, so the gate is closed here before
        // the next pass asks for it again.
        Gate()->GetComponent<AgeCheckPopupController>()->ClosePopup();
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "Not opening the address"),
                  url.empty() ? 0u : 1u)
            << "a refused address is logged";
    }
}

TEST_F(UpdateButtonControllerTest, AButtonGoneWhileItsGateIsUpLeavesNoListener) {
    NeedUpdate(true);
    AnswerUrl("https://example.org/update");
    controller->UpdateClient();
    // From here button and controller point at destroyed objects and must not be used. A listener
    // left behind would be called by the broadcast below.
    button->DestroyNow();
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    EXPECT_TRUE(opened.empty());
}

}  // namespace

}  // namespace game
