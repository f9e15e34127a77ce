/*
 * Drives the screenshot button through its whole request: a tap, an age check, the saved picture,
 * the statistics and a flash. The age check is never really shown; a hook records the popup asked
 * for and each test broadcasts the result itself. `pressed` marks a request under way and blocks
 * further taps until the request fails, is closed or finishes its flash. Pictures go to a folder
 * below the test's root through XDG_PICTURES_DIR, which also decides whether the gallery
 * permission is granted.
 */
#include "game/coloring/ScreenShotController.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

// The centre of the button's box, 1500 + 50 and 1300 + 50.
constexpr engine::Vector2 kOnButton{1550, 1350};

class ScreenShotControllerTest : public ColoringScreenFixture {
protected:
    // The environment belongs to the whole process, so the old value is kept for TearDown. It is
    // copied into a string because a later setenv may invalidate the pointer getenv returned, and
    // an empty optional stands for a variable that was not set.
    void SetUp() override {
        ColoringScreenFixture::SetUp();
        const char* previous = getenv("XDG_PICTURES_DIR");
        previousPictures = previous ? std::optional<std::string>(previous) : std::nullopt;
        UsePictures(root_ / "pictures");
    }
    void TearDown() override {
        if (previousPictures) {
            setenv("XDG_PICTURES_DIR", previousPictures->c_str(), 1);
        } else {
            unsetenv("XDG_PICTURES_DIR");
        }
        ColoringScreenFixture::TearDown();
    }

    static void UsePictures(const std::filesystem::path& folder) {
        // The last argument makes setenv replace a value that is already there.
        setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    }

    // The button, its controller linked to the canvas and a flash image, and the popup hook
    // recording what it is asked to show.
    void MakeController(bool withPopups = true) {
        auto* object = ui->Box<engine::Button>("Screenshot", {1500, 1300, 100, 100});
        // The button stays inactive until its links are set. The permission is first looked up
        // when it starts, so the pictures folder has to be chosen before MakeController is called.
        object->SetActive(false);
        controller = object->AddComponent<ScreenShotController>();
        controller->textureController = view;
        auto* flashObject = ui->Box<engine::Image>("Flash", {0, 0, 400, 400});
        flashObject->SetActive(false);
        flash = flashObject->GetComponent<engine::Image>();
        // Transparent and inactive is the state the flash has to return to once it is over.
        flash->SetColor(engine::Color::White().WithAlpha(0));
        controller->screenshootAnim = flash;
        if (withPopups) {
            controller->showPopup = [this](protocol::PopupType type) {
                popups.push_back(type);
                // True reports that the popup was shown, so the request goes on waiting for the
                // age check.
                return true;
            };
        }
        object->SetActive(true);
        input->Frame();
    }

    std::filesystem::path Screenshot() const {
        return root_ / "pictures" / "ColoringPage" / "Screenshoot.png";
    }

    std::optional<std::string> previousPictures;
    ScreenShotController* controller = nullptr;
    engine::Image* flash = nullptr;
    std::vector<protocol::PopupType> popups;
};

TEST_F(ScreenShotControllerTest, TwoQuickTapsAskForTheAgeCheckOnce) {
    MakeController();
    EXPECT_EQ(controller->currStatePerm, engine::GalleryPermission::Granted);
    input->Tap(kOnButton);
    // The first request is still waiting for its answer, so this tap must not ask again.
    input->Tap(kOnButton);
    EXPECT_EQ(popups, std::vector<protocol::PopupType>{protocol::PopupType::AGE_CHECK});
    EXPECT_TRUE(controller->pressed);
}

TEST_F(ScreenShotControllerTest, AFailedOrClosedAgeCheckEndsTheRequestWithoutAPicture) {
    MakeController();
    input->Tap(kOnButton);
    Messenger<>::Broadcast(AGE_CHECK_EVENT::FAIL);
    EXPECT_FALSE(controller->pressed);
    // A gate that failed is also closed afterwards; the second event finds no request and changes
    // nothing.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
    EXPECT_FALSE(controller->pressed);

    input->Tap(kOnButton);
    EXPECT_TRUE(controller->pressed);
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
    EXPECT_FALSE(controller->pressed);
    // This success belongs to no request, so five frames later there must still be no picture.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    Frames(5);
    // One popup for each of the two requests: the failed one did not block the next.
    EXPECT_EQ(popups.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(Screenshot())) << "a closed gate stops listening";
}

TEST_F(ScreenShotControllerTest, ASuccessfulAgeCheckSavesThePictureCountsItAndFlashes) {
    // The collector has to run before the screenshot is taken for the action and the event to be
    // stored.
    StartCollector();
    MakeController();
    Stroke();
    input->Tap(kOnButton);
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    // After a success the closing of the gate must not cancel the request.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
    EXPECT_TRUE(controller->pressed) << "the request lasts until the flash is over";
    input->Tap(kOnButton);
    EXPECT_EQ(popups.size(), 1u);

    input->Frame();
    EXPECT_TRUE(std::filesystem::exists(Screenshot()));
    EXPECT_EQ(UserActions(USER_STAT_ACTION::SCREENSHOOT), 1);
    EXPECT_EQ(AnalyticsEvents(AMPLITUDE_EVENT_TYPE::MADE_SCREEN), 1);
    EXPECT_TRUE(flash->gameObject()->activeSelf());

    int frames = 0;
    int held = 0;
    // The limit of 300 keeps a flash that never ends from hanging the test.
    while (controller->pressed && frames < 300) {
        input->Frame();
        // The exact comparison counts only the frames at full strength, not the fades. At 60
        // frames a second 0.3 s is 18 frames, in the middle of the 16 to 20 allowed.
        held += flash->color().a == 0.9f ? 1 : 0;
        ++frames;
    }
    EXPECT_FALSE(controller->pressed);
    EXPECT_GE(held, 16) << "0.3 s at 0.9";
    EXPECT_LE(held, 20);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_EQ(flash->color(), engine::Color::White().WithAlpha(0));
    // About 0.2 s in, 0.3 s held and 0.2 s out.
    EXPECT_GT(frames, 25);
    EXPECT_LT(frames, 70);
}

TEST_F(ScreenShotControllerTest, AScreenshotThatFailsIsNeitherCountedNorFlashed) {
    StartCollector();
    MakeController();
    // The tap comes while the folder can still be made, so the permission is granted and the
    // failure happens later, in the saving itself.
    input->Tap(kOnButton);
    // The album cannot be made once the pictures folder has turned into a file.
    std::ofstream(root_ / "pictures") << "x";
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
    Frames(2);
    // A failed save has no flash to wait for, so the request is over within two frames.
    EXPECT_FALSE(controller->pressed);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_EQ(UserActions(USER_STAT_ACTION::SCREENSHOOT), 0);
    EXPECT_EQ(AnalyticsEvents(AMPLITUDE_EVENT_TYPE::MADE_SCREEN), 0);
    EXPECT_EQ(log.CountContaining(engine::LogType::ERROR, "the screenshot was not saved"), 1u);
}

TEST_F(ScreenShotControllerTest, ADeniedGalleryEndsTheRequestWithoutAPopup) {
    // A folder cannot be created below a regular file, which is what makes the permission come out
    // as denied.
    std::ofstream(root_ / "not_a_folder") << "x";
    UsePictures(root_ / "not_a_folder" / "pictures");
    MakeController();
    EXPECT_EQ(controller->currStatePerm, engine::GalleryPermission::Denied);
    input->Tap(kOnButton);
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(controller->pressed);
    // The request ended at the tap, so even a success that follows must not write a picture.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    Frames(3);
    EXPECT_FALSE(std::filesystem::exists(Screenshot()));
}

TEST_F(ScreenShotControllerTest, APermissionGrantedLaterIsAskedForAgain) {
    std::ofstream(root_ / "not_a_folder") << "x";
    UsePictures(root_ / "not_a_folder" / "pictures");
    MakeController();
    // The folder becomes usable only after the controller has started, so the granted state has to
    // come from a new look at the tap.
    UsePictures(root_ / "pictures");
    input->Tap(kOnButton);
    EXPECT_EQ(controller->currStatePerm, engine::GalleryPermission::Granted);
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(ScreenShotControllerTest, WithoutAPopupManagerTheRequestEndsWithOneWarning) {
    MakeController(false);
    input->Tap(kOnButton);
    EXPECT_FALSE(controller->pressed);
    // The first request has ended, so this tap starts another one, yet the warning is not
    // repeated.
    input->Tap(kOnButton);
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "no popup to ask for the age check"),
              1u);
}

TEST_F(ScreenShotControllerTest, TheColoringTutorialIgnoresTheButton) {
    // The hook is installed here, so an empty popup list means that the tap itself was ignored.
    StartColoringTutorial();
    MakeController();
    input->Tap(kOnButton);
    EXPECT_TRUE(popups.empty());
    EXPECT_FALSE(controller->pressed);
}

}  // namespace

}  // namespace game
