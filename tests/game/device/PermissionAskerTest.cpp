#include "game/device/PermissionAsker.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fstream>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

namespace game {

namespace {

// The pictures folder is the test's own, so the gallery's permission is what the test makes it.
class PermissionAskerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        const char* previous = getenv("XDG_PICTURES_DIR");
        previousPictures = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("XDG_PICTURES_DIR", (folder.path() / "pictures").c_str(), 1);
    }
    void TearDown() override {
        if (previousPictures) {
            setenv("XDG_PICTURES_DIR", previousPictures->c_str(), 1);
        } else {
            unsetenv("XDG_PICTURES_DIR");
        }
        MessengerInternal::Reset();
    }

    TemporaryFolder folder;
    std::optional<std::string> previousPictures;
    engine::Application app;
    LogCapture log;
};

TEST_F(PermissionAskerTest, OnlyTheGalleryPermissionCanBeGranted) {
    EXPECT_TRUE(PermissionAsker::isPermissionGranted(PermissionAsker::kGalleryPermission));
    EXPECT_FALSE(PermissionAsker::isPermissionGranted("android.permission.CAMERA"));
    EXPECT_FALSE(PermissionAsker::isPermissionGranted(""));

    // A file where the folder should be cannot be written into.
    std::filesystem::create_directories(folder.path());
    { std::ofstream(folder.path() / "pictures") << "x"; }
    EXPECT_FALSE(PermissionAsker::isPermissionGranted(PermissionAsker::kGalleryPermission));
}

TEST_F(PermissionAskerTest, TheBusAsksForTheGalleryFromTheFirstFrameOn) {
    engine::GameObject::Create("PermissionAsker")->AddComponent<PermissionAsker>();
    app.Step(1.0 / 60);
    Messenger<>::Broadcast(PermissionAsker::PERMISSION_EVENT::ASK_GALLERY);
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "no listener"), 0u);
    EXPECT_TRUE(PermissionAsker::isPermissionGranted(PermissionAsker::kGalleryPermission));
}

}  // namespace

}  // namespace game
