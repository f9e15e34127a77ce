/*
 * Checks how a broadcast title record ends up as text on a plate. The fixture fills an inactive
 * storage and an inactive plate with two labels, then wakes the storage before the plate. The test
 * looks a record up by key, sends it through Messenger and reads the result from the labels: a
 * record whose last field is false goes to the plain label, one with true to the gradient label.
 */
#include "game/lobby/TitleHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Text.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/TitleEvent.h"
#include "game/lobby/TitleStorage.h"
#include "game/ui/TextWrapper.h"
#include "support/LogCapture.h"
#include "support/PackageTables.h"

namespace game {

namespace {

using engine::GameObject;

class TitleHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // Listeners live in static state, so those of earlier tests are dropped before the new
        // handler wakes.
        MessengerInternal::Reset();
        UsePackageTablesInEnglish();

        auto* storageObject = GameObject::Create("TitleStorage");
        storageObject->SetActive(false);
        storage = storageObject->AddComponent<TitleStorage>();
        // The key music appears twice on purpose. The storage logs an error and keeps the first
        // record, which the test sees from the plain label being the one shown.
        storage->titleDatas = {{"music", engine::Color{1, 0, 0, 1}, false},
                               {"monster", engine::Color::White(), true},
                               {"music", engine::Color::White(), true}};
        storageObject->SetActive(true);

        auto* plate = GameObject::Create<engine::RectTransform>("Plate");
        plate->SetActive(false);
        handler = plate->AddComponent<TitleHandler>();
        handler->container = &static_cast<engine::RectTransform&>(plate->transform());
        plain = Label("Plain", plate);
        // Both title fields point at components of the same object, so activating or hiding that
        // object affects both.
        handler->titleUGUI = plain->GetComponent<engine::Text>();
        handler->titleTMP = plain->GetComponent<TextWrapper>();
        gradient = Label("Gradient", plate);
        handler->gradientTitleTMP = gradient->GetComponent<TextWrapper>();
        plate->SetActive(true);
    }

    static GameObject* Label(const char* name, GameObject* parent) {
        auto* object = GameObject::Create<engine::RectTransform>(name, parent);
        auto* text = object->AddComponent<engine::Text>();
        text->SetFont(engine::Fonts::BoldPath());
        text->SetFontSize(60);
        object->AddComponent<TextWrapper>();
        return object;
    }

    // Declared first, so it is already capturing when SetUp wakes the storage and the duplicate is
    // logged.
    LogCapture log;
    engine::Application app;
    TitleStorage* storage = nullptr;
    TitleHandler* handler = nullptr;
    GameObject* plain = nullptr;
    GameObject* gradient = nullptr;
};

TEST_F(TitleHandlerTest, ShowsEachTitleInItsOwnLabelAndFitsThePlateAroundIt) {
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Two title records are named music"));
    ASSERT_TRUE(storage->GetTitleData("music"));
    EXPECT_FALSE(storage->GetTitleData("no_such_book"));

    Messenger<TitleData>::Broadcast(TITLE_EVENT::CHANGE_TEXT, *storage->GetTitleData("music"));
    app.Step(0.02);
    app.Step(0.02);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_FALSE(gradient->activeSelf());
    EXPECT_EQ(handler->titleTMP->text(), engine::Localization::Get("music"));
    EXPECT_EQ(handler->titleTMP->color().r, 1);
    // A width above the bare padding shows that the text itself counts towards the plate's size.
    EXPECT_GT(handler->container->sizeDelta().x, TitleHandler::kPlatePadding);

    // No frame runs after this broadcast, so the switch between labels must take effect at once.
    Messenger<TitleData>::Broadcast(TITLE_EVENT::CHANGE_TEXT, *storage->GetTitleData("monster"));
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_TRUE(gradient->activeSelf());
    EXPECT_EQ(handler->gradientTitleTMP->text(), engine::Localization::Get("monster"));
}

}  // namespace

}  // namespace game
