/*
 * Checks the two independent jobs of the loading spinner: writing a reported progress as a whole
 * percentage, and turning its bones container a little each frame. The text changes through
 * OnProgress alone, while the turning is driven by application steps and stops when the component
 * is disabled.
 */
#include "game/scenes/ProgressBarScriptCircle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TextWrapper.h"

namespace game {

namespace {

using engine::GameObject;

class ProgressBarScriptCircleTest : public testing::Test {
protected:
    void SetUp() override {
        auto* root = GameObject::Create<engine::RectTransform>("Spinner");
        root->SetActive(false);
        bones = GameObject::Create<engine::RectTransform>("Bones", root);
        auto* label = GameObject::Create<engine::RectTransform>("Percent", root);
        label->AddComponent<engine::Text>();
        spinner = root->AddComponent<ProgressBarScriptCircle>();
        spinner->bonesContainer = bones;
        spinner->progressText = label->AddComponent<TextWrapper>();
        root->SetActive(true);
    }
    std::string text() const { return spinner->progressText->text(); }
    // The rotation may read as negative, so a full turn is added before the remainder is taken:
    // -180 becomes 180.
    float angle() const { return std::fmod(bones->transform().rotation() + 360.0f, 360.0f); }

    engine::Application app;
    GameObject* bones = nullptr;
    ProgressBarScriptCircle* spinner = nullptr;
};

TEST_F(ProgressBarScriptCircleTest, ReadsZeroUntilToldAndThenWholePercents) {
    // Before the first report the text is a bare zero without a percent sign, unlike the "0%" of a
    // reported zero.
    EXPECT_EQ(text(), "0");
    const struct {
        float progress;
        const char* shown;
    } cases[] = {{0.44f, "44%"}, {0.07f, "7%"},  {0.994f, "99%"}, {0.995f, "100%"},
                 {1.0f, "100%"}, {1.7f, "100%"}, {0.0f, "0%"}};
    // Values are rounded to the nearest percent, so 99.4 gives 99 and 99.5 gives 100, and anything
    // above 1 is held at 100%.
    for (const auto& c : cases) {
        spinner->OnProgress(c.progress);
        EXPECT_EQ(text(), c.shown) << c.progress;
    }
}

TEST_F(ProgressBarScriptCircleTest, TurnsTowardsAFullTurnByTheFrameTimeWhileEnabled) {
    app.Step(0.5);
    // From 0 half way to -360: -180, which reads back as 180.
    EXPECT_NEAR(angle(), 180, 0.01);
    app.Step(0.25);
    // From 180 a quarter of the way to -360.
    EXPECT_NEAR(angle(), 45, 0.01);
    spinner->SetEnabled(false);
    app.Step(0.25);
    EXPECT_NEAR(angle(), 45, 0.01);
}

}  // namespace

}  // namespace game
