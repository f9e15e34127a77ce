#include "game/app/Monkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/UiTargets.h"

namespace game {
namespace {

using engine::InputEvent;
using Type = InputEvent::Type;

// One frame's event as a test compares them.
struct Seen {
    int64_t frame = 0;
    InputEvent event;

    bool operator==(const Seen& other) const {
        return frame == other.frame && event.type == other.event.type &&
               event.pointerId == other.event.pointerId &&
               event.position.x == other.event.position.x &&
               event.position.y == other.event.position.y &&
               event.fromTouch == other.event.fromTouch && event.key == other.event.key &&
               event.text == other.event.text;
    }
};

// A screen with one small button, and the monkey fed through the frame loop as the game does.
class MonkeyTest : public ::testing::Test {
protected:
    MonkeyTest() {
        engine::Input::Reset();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        button->GetComponent<engine::Button>()->AddClickListener([this] { ++clicks; });
    }
    ~MonkeyTest() override { engine::Input::Reset(); }

    std::vector<Seen> Play(uint32_t seed, int frames) {
        Monkey monkey(seed);
        std::vector<Seen> seen;
        int64_t frame = 0;
        app.SetFrameHooks(
            [&] {
                monkey.FeedFrame();
                engine::Input::BeginFrame();
                for (const InputEvent& event : engine::Input::frameEvents()) {
                    seen.push_back({frame, event});
                }
                pausedRun = app.paused() ? pausedRun + 1 : 0;
                longestPause = std::max(longestPause, pausedRun);
            },
            nullptr);
        for (; frame < frames; ++frame) {
            app.Step(1.0 / 60);
        }
        app.SetFrameHooks(nullptr, nullptr);
        return seen;
    }

    engine::Application app;
    UiTargets ui;
    // 0.06 % of the screen: random points would hardly ever find it.
    engine::GameObject* button = ui.Box<engine::Button>("SmallButton", {1500, 1200, 40, 30});
    int clicks = 0;
    // Frames in a row the application spent in the background.
    int64_t pausedRun = 0;
    int64_t longestPause = 0;
};

TEST_F(MonkeyTest, TheSameSeedGivesTheSameEventsAndAnotherSeedOthers) {
    const std::vector<Seen> first = Play(1234, 3000);
    const std::vector<Seen> again = Play(1234, 3000);
    const std::vector<Seen> other = Play(1235, 3000);
    ASSERT_GT(first.size(), 500u);
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == other);
}

TEST_F(MonkeyTest, ReachesSmallButtonsAndSendsEveryKindOfInputInsideTheScreen) {
    const std::vector<Seen> seen = Play(7, 20000);
    // Aimed taps come to the only object on the screen again and again.
    EXPECT_GT(clicks, 100);

    const float width = static_cast<float>(engine::DeviceInfo::screenWidth());
    const float height = static_cast<float>(engine::DeviceInfo::screenHeight());
    std::map<int, bool> down;
    std::map<std::string, int> kinds;
    for (const Seen& s : seen) {
        const InputEvent& e = s.event;
        if (e.isPointer()) {
            EXPECT_TRUE(e.position.x >= 0 && e.position.x < width && e.position.y >= 0 &&
                        e.position.y <= height)
                << e.position.x << "," << e.position.y;
            // A touch's mouse twin shares pointer 0 with the mouse; the two never overlap.
            const int pointer = e.pointerId * 2 + (e.fromTouch ? 1 : 0);
            if (e.type == Type::POINTER_DOWN) {
                EXPECT_FALSE(down[pointer]) << "pointer " << e.pointerId << " at frame " << s.frame;
                down[pointer] = true;
            } else if (e.type == Type::POINTER_UP) {
                EXPECT_TRUE(down[pointer]) << "pointer " << e.pointerId << " at frame " << s.frame;
                down[pointer] = false;
            }
            ++kinds[e.pointerId == 0 ? (e.fromTouch ? "touch mouse" : "mouse") : "finger"];
            if (e.pointerId >= 2) {
                ++kinds["second finger"];
            }
        } else if (e.type == Type::KEY_DOWN) {
            ++kinds[e.key == engine::Key::ESCAPE ? "escape" : "other key"];
        } else {
            ++kinds["text"];
        }
    }
    for (const char* kind :
         {"mouse", "touch mouse", "finger", "second finger", "escape", "other key", "text"}) {
        EXPECT_GT(kinds[kind], 0) << kind;
    }
    // It goes to the background and always comes back.
    EXPECT_GT(longestPause, 0);
    EXPECT_LE(longestPause, 70);
    EXPECT_FALSE(app.quitRequested());
}

// Like the coloring screen's back button, the way out works only if the pointer is still on
// it a while after the tap, and a long row of swatches stands beside it. Every seed gets out
// within a minute.
TEST_F(MonkeyTest, FindsAWayOutThatWantsThePointerToStayAmongManyLikeObjects) {
    for (int i = 0; i < 24; ++i) {
        ui.Box<engine::Button>("Swatch:" + std::to_string(i),
                               {static_cast<float>(40 + 70 * i), 100, 60, 60});
    }
    engine::GameObject* door = ui.Box<engine::Button>("WayOut", {100, 1300, 80, 80});
    std::optional<int64_t> checkAt;
    int64_t frame = 0;
    door->GetComponent<engine::Button>()->AddClickListener([&] { checkAt = frame + 25; });
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        engine::Input::Reset();
        Monkey monkey(seed);
        checkAt.reset();
        std::optional<int64_t> left;
        app.SetFrameHooks(
            [&] {
                monkey.FeedFrame();
                engine::Input::BeginFrame();
                const engine::Vector2 at = engine::Input::mousePosition();
                if (checkAt == frame && at.x >= 100 && at.x <= 180 && at.y >= 1300 &&
                    at.y <= 1380) {
                    left = frame;
                }
            },
            nullptr);
        for (frame = 0; frame < 3600 && !left; ++frame) {
            app.Step(1.0 / 60);
        }
        app.SetFrameHooks(nullptr, nullptr);
        EXPECT_TRUE(left) << "seed " << seed << " still on the screen after a minute";
    }
}

}  // namespace
}  // namespace game
