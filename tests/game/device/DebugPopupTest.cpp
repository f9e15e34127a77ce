#include "game/device/DebugPopup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/PopupTemplates.h"
#include "game/core/MessengerInternal.h"
#include "game/device/DebugLoggerScript.h"
#include "game/popups/PopupManagerLight.h"
#include "tests/game/storage/PrefsTestFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

using protocol::PopupType;

engine::GameObject* FindDeep(engine::GameObject* root, const std::string& name) {
    if (root->name() == name) {
        return root;
    }
    for (const auto& child : root->children()) {
        if (engine::GameObject* found = FindDeep(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The game's popups over a canvas, and the logger that shows the troubleshooting popup.
class DebugPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        auto* popups = engine::GameObject::Create("PopupManager");
        popups->SetActive(false);
        popups->AddComponent<PopupManagerLight>()->popups = PopupTemplates::Register();
        popups->SetActive(true);
        logger = engine::GameObject::Create("DebugLoggerScript")->AddComponent<DebugLoggerScript>();
        app->Step(0.02);
    }
    // The objects go first, taking their registrations with them.
    void TearDown() override {
        app.reset();
        MessengerInternal::Reset();
    }

    // What the label shows, without the line breaks the path was given.
    static std::string LabelText(engine::GameObject* popup, const std::string& name) {
        engine::GameObject* label = FindDeep(popup, name);
        if (!label) {
            return "<none>";
        }
        std::string text = label->GetComponent<engine::Text>()->text();
        std::erase(text, '\n');
        return text;
    }

    PrefsTestFolder data;
    std::optional<engine::Application> app{std::in_place};
    LogCapture log;
    UiTargets ui;
    DebugLoggerScript* logger = nullptr;
};

TEST_F(DebugPopupTest, ShowsTheTitleAndTheFilesPathWhileItIsUp) {
    EXPECT_TRUE(logger->ShowDebugPopupWithFileInfo());
    engine::GameObject* popup = engine::GameObject::Find("Popup:DEBUG_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(LabelText(popup, "DebugTitle"), "Copy & send us this file after gaming session:");
    EXPECT_EQ(LabelText(popup, "DebugDescription"), logger->filePath().string());

    // Kept so every frame while it is up, and no longer once it is closed.
    popup->GetComponentInChildren<DebugPopup>()->description->SetText("changed");
    app->Step(0.02);
    EXPECT_EQ(LabelText(popup, "DebugDescription"), logger->filePath().string());
    FindDeep(popup, "DebugClose")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(popup->activeSelf());
    popup->GetComponentInChildren<DebugPopup>(true)->description->SetText("changed");
    app->Step(0.02);
    EXPECT_EQ(LabelText(popup, "DebugDescription"), "changed");

    logger->ShowDebugPopupWithFileInfo();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(LabelText(popup, "DebugDescription"), logger->filePath().string());
}

TEST_F(DebugPopupTest, ALongPathBreaksAfterItsSlashesAndShrinksUntilItFits) {
    logger->ShowDebugPopupWithFileInfo();
    auto* content =
        engine::GameObject::Find("Popup:DEBUG_POPUP")->GetComponentInChildren<DebugPopup>();
    auto* text = content->description->gameObject()->GetComponent<engine::Text>();
    const auto& rect =
        dynamic_cast<engine::RectTransform&>(content->description->gameObject()->transform());
    const int fullSize = text->fontSize();
    std::string longPath;
    for (int i = 0; i < 12; ++i) {
        longPath += "/a_rather_long_folder_name_" + std::to_string(i);
    }
    longPath += "/Troubleshooting_file.txt";

    content->SetText("title", longPath);
    EXPECT_LT(text->fontSize(), fullSize);
    EXPECT_GT(text->preferredHeight(), 0);
    EXPECT_LE(text->preferredHeight(), rect.rect().height);
    const std::string shown = text->text();
    std::string joined = shown;
    std::erase(joined, '\n');
    EXPECT_EQ(joined, longPath);
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 1)) {
        EXPECT_EQ(shown[at - 1], '/') << "a line ends inside a name: " << shown;
    }

    content->SetText("title", "/short/Troubleshooting_file.txt");
    EXPECT_EQ(text->fontSize(), fullSize);
    EXPECT_EQ(text->text(), "/short/Troubleshooting_file.txt");
}

TEST_F(DebugPopupTest, TheParentsPagesButtonShowsItInThePagesPlace) {
    engine::GameObject* page = PopupManagerLight::Instance->ShowPopup(PopupType::FOR_PARENTS);
    ASSERT_NE(page, nullptr);
    FindDeep(page, "ParentsDebug")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(PopupManagerLight::Instance->TopPopup(),
              engine::GameObject::Find("Popup:DEBUG_POPUP"));
    EXPECT_EQ(LabelText(PopupManagerLight::Instance->TopPopup(), "DebugDescription"),
              logger->filePath().string());
}

}  // namespace

}  // namespace game
