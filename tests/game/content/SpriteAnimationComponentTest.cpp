/*
 * Checks how SpriteAnimationComponent cycles an Image through a SpriteArray, pauses between
 * cycles, and stops. The component sits on the same object as the image, and the tests read the
 * result from the image's sprite. Time passes through app.Step alone, so Watch both drives the
 * animation and records what it shows.
 */
#include "game/content/SpriteAnimationComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

constexpr double kFrame = 1.0 / 60;

std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    return engine::Sprite::Create(std::make_shared<engine::Texture>(name, 1, 1));
}

class SpriteAnimationComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = engine::GameObject::Create<engine::RectTransform>("avatar");
        image = object->AddComponent<engine::Image>();
        animation = object->AddComponent<SpriteAnimationComponent>();
    }

    // Which frame shows, and for how many seconds, over the given time.
    std::vector<std::pair<std::string, double>> Watch(double seconds) {
        // The sprite is read before each step, so the frame set by SetSprites counts from time
        // zero. Neighbouring samples with the same name merge into one entry, which makes a pause
        // on a frame appear as one long showing.
        std::vector<std::pair<std::string, double>> shown;
        for (double t = 0; t < seconds; t += kFrame) {
            const std::string name = image->sprite() ? image->sprite()->texture()->name() : "-";
            if (shown.empty() || shown.back().first != name) {
                shown.push_back({name, 0});
            }
            shown.back().second += kFrame;
            app.Step(kFrame);
        }
        return shown;
    }

    engine::Application app;
    engine::Image* image = nullptr;
    SpriteAnimationComponent* animation = nullptr;
};

TEST_F(SpriteAnimationComponentTest, RepeatedCyclesPauseOnTheirFirstFrame) {
    animation->SetAfterCircleDelay(1.0f);
    animation->SetSprites(
        std::make_shared<SpriteArray>(SpriteArray{Named("A"), Named("B"), Named("C")}));
    // The seven expected entries add up to 3.0 s, with the 1.0 s pause falling on A at the start
    // of each repeated cycle. Watching for 3.3 s makes sure that the last one is reached.
    auto shown = Watch(3.3);
    const std::vector<std::pair<std::string, double>> expected = {
        {"A", 0.2}, {"B", 0.2}, {"C", 0.2}, {"A", 1.0}, {"B", 0.2}, {"C", 0.2}, {"A", 1.0}};
    ASSERT_GE(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].first, expected[i].first);
        // The last entry may be cut off by the end of the watch, so its length is not compared.
        // The others may be off by one and a half frames, about 0.025 s, because a change shows up
        // on whole frames.
        if (i + 1 < expected.size()) {
            EXPECT_NEAR(shown[i].second, expected[i].second, 1.5 * kFrame);
        }
    }
}

TEST_F(SpriteAnimationComponentTest, OneFrameStopsTheAnimationAndEmptyListsAreReported) {
    animation->SetSprites(std::make_shared<SpriteArray>(SpriteArray{Named("A"), Named("B")}));
    EXPECT_TRUE(animation->isAnimating());
    animation->SetSprites(std::make_shared<SpriteArray>(SpriteArray{Named("S")}));
    EXPECT_FALSE(animation->isAnimating());
    auto shown = Watch(0.5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "S");

    LogCapture logs;
    animation->SetSprites(std::make_shared<SpriteArray>());
    EXPECT_TRUE(logs.Contains(engine::LogType::ERROR, "Error at elements count!"));
    // A null list differs from an empty one: it disables the image.
    animation->SetSprites(nullptr);
    EXPECT_FALSE(image->enabled());
}

TEST_F(SpriteAnimationComponentTest, StoppingOnTheAvatarShowsTheFirstFrame) {
    animation->SetSprites(std::make_shared<SpriteArray>(SpriteArray{Named("A"), Named("B")}));
    // With 0.2 s a frame, B is showing after 0.3 s, so finding A below proves that stopping went
    // back to the first frame.
    Watch(0.3);
    animation->DisableAvatarAnimation(nullptr);
    EXPECT_FALSE(animation->isAnimating());
    EXPECT_EQ(image->sprite()->texture()->name(), "A");

    LogCapture logs;
    // Repeating the call once the animation has stopped logs exactly one message.
    animation->DisableAvatarAnimation(nullptr);
    ASSERT_EQ(logs.messages().size(), 1u);
    EXPECT_TRUE(logs.messages()[0].text.starts_with("Null avatar sprite! \n"));
}

}  // namespace

}  // namespace game
