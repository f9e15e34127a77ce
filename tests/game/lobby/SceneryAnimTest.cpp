/*
 * Runs the three lobby scenery animations at a fixed frame time and checks the transforms they
 * leave behind. Each test adds its component to an inactive object, sets the fields and only then
 * activates it, so the component wakes with its configuration complete. Application::Step then
 * moves time on by one frame, after which angles, anchored positions and active flags are read
 * back. The ray and airship tests share the plain fixture, while the light tests build on it with
 * two child glints. The airship's arc formula is also called directly, without activating the
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/lobby/AirshipAnim.h"
#include "game/lobby/LightAnim.h"
#include "game/lobby/SunRaysRotatorAnim.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Seconds per frame. The expected counts and distances below rest on it, such as 30 hidden frames
// for a delay of 0.5 s.
constexpr double kFrame = 1.0 / 60;

// Folds an angle into one turn. fmod keeps the sign of its argument, so -5 stays -5 and needs the
// added 360 to become 355, while 725 becomes 5.
float Wrapped(float degrees) {
    const float angle = std::fmod(degrees, 360.0f);
    return angle < 0 ? angle + 360 : angle;
}

float Length(Vector2 v) {
    return std::hypot(v.x, v.y);
}

class SceneryAnimTest : public ::testing::Test {
protected:
    // A component on an inactive interface object, woken once the test has set it up.
    template <class T>
    T* AddInactive(const char* name, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create<RectTransform>(name, parent);
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    static RectTransform& RectOf(GameObject* object) {
        return dynamic_cast<RectTransform&>(object->transform());
    }

    engine::Application app;
};

TEST_F(SceneryAnimTest, SunRaysStepTowardsMinus360FromTheWrappedAngle) {
    struct Case {
        float stored;
        float expected;
    };
    // One frame at speed 3: the angle read back in [0, 360) moves by a twentieth of the way to
    // -360.
    const Case cases[] = {{20, 20 - 380 / 20.0f},
                          {350, 350 - 710 / 20.0f},
                          {-5, 355 - 715 / 20.0f},
                          {725, 5 - 365 / 20.0f}};
    // Speed 3 times 1/60 s gives the twentieth. For 20 the result is 20 - 19 = 1; for 725, read
    // back as 5, it is 5 - 18.25 = -13.25, so the value written is not folded again.
    for (const Case& c : cases) {
        auto* rays = AddInactive<SunRaysRotatorAnim>("Rays");
        rays->rotationSpeed = 3;
        rays->transform().SetLocalRotation(c.stored);
        // No frame runs between activation and the check, so the first move has to happen during
        // activation itself, with the frame time set by this Step.
        app.Step(kFrame);
        rays->gameObject()->SetActive(true);
        EXPECT_NEAR(rays->transform().localRotation(), c.expected, 1e-3) << c.stored;
        engine::Object::Destroy(rays->gameObject());
        app.Step(kFrame);
    }
}

TEST_F(SceneryAnimTest, SunRaysKeepTurningClockwiseAcrossTheWrap) {
    auto* rays = AddInactive<SunRaysRotatorAnim>("Rays");
    rays->rotationSpeed = 1;
    rays->transform().SetLocalRotation(30);
    rays->gameObject()->SetActive(true);
    float turned = 0;
    int wraps = 0;
    float previous = Wrapped(rays->transform().rotation());
    for (int frame = 0; frame < 600; ++frame) {
        app.Step(kFrame);
        const float now = Wrapped(rays->transform().rotation());
        // Turning clockwise lowers the angle, so the difference is positive except across zero,
        // where folding repairs it: from 2 to 355 it is -353, which becomes 7.
        const float step = Wrapped(previous - now);
        ASSERT_GT(step, 0) << "frame " << frame;
        // At speed 1 a frame covers (angle + 360) / 60, which is between 6 and 12 degrees. A jump
        // the wrong way would fold to a large value and fail here.
        ASSERT_LT(step, 15) << "frame " << frame;
        wraps += now > previous ? 1 : 0;
        turned += step;
        previous = now;
    }
    EXPECT_GT(turned, 3 * 360.0f) << "ten seconds at about a turn every 3 s";
    EXPECT_GE(wraps, 3);

    // Only the component is disabled while its object stays active. The angle must then hold
    // exactly, and enabling the component again must start the turning anew.
    rays->SetEnabled(false);
    const float stopped = rays->transform().localRotation();
    app.Step(kFrame);
    EXPECT_EQ(rays->transform().localRotation(), stopped);
    rays->SetEnabled(true);
    app.Step(kFrame);
    EXPECT_NE(rays->transform().localRotation(), stopped);
}

// Gives the two glints different starts and targets, so that a mix-up between them shows in the
// positions. The host object is left inactive for each test to wake.
class LightAnimTest : public SceneryAnimTest {
protected:
    // The base fixture, with its app, is fully constructed before this body runs, so objects can
    // already be created here.
    LightAnimTest() {
        light = AddInactive<LightAnim>("Light");
        GameObject* host = light->gameObject();
        first = &RectOf(GameObject::Create<RectTransform>("Glint", host));
        second = &RectOf(GameObject::Create<RectTransform>("AdditionalGlint", host));
        light->lightTransform = first;
        light->additionalLightTransform = second;
        light->speed = 10;
        light->lightAnimDelay = 0.5f;
        light->lightStartPos = {0, 0};
        light->lightTargetPos = {100, 0};
        light->additioanlLightStartPos = {0, 50};
        light->additioanlLightTargetPos = {60, 50};
    }

    // The glints have to be shown and hidden together. A mismatch is recorded as a failure, but
    // the first glint's flag is still returned, so the loops that call this go on.
    bool Shown() const {
        EXPECT_EQ(first->gameObject()->activeSelf(), second->gameObject()->activeSelf());
        return first->gameObject()->activeSelf();
    }

    LightAnim* light = nullptr;
    RectTransform* first = nullptr;
    RectTransform* second = nullptr;
};

TEST_F(LightAnimTest, GlintsSweepWithoutOvershootAndComeBackAfterTheDelay) {
    light->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown());

    // The first sweep: the second glint starts where the first one does.
    Vector2 previousFirst = first->anchoredPosition();
    int frames = 0;
    while (Shown()) {
        // The limit turns a sweep that never ends into a failure instead of an endless loop.
        ASSERT_LT(++frames, 200);
        app.Step(kFrame);
        // Hiding also puts the glints back at their starts, so the position checks below must not
        // run on that frame.
        if (!Shown()) {
            break;
        }
        const Vector2 p = first->anchoredPosition();
        EXPECT_GE(p.x, previousFirst.x);
        EXPECT_LE(p.x, 100.0f);
        EXPECT_NEAR(p.y, 0, 1e-4);
        previousFirst = p;
        const Vector2 q = second->anchoredPosition();
        EXPECT_LE(q.x, 60.0f);
        // Cross-multiplied so that no division is needed while x is still 0. Halfway, at (30, 25),
        // both sides are 1500.
        EXPECT_NEAR(q.y * 60, q.x * 50, 1e-2) << "straight from (0, 0) to (60, 50)";
    }
    // 110 / 60 per frame over 100 units; the waits for the two moves add two frames.
    EXPECT_NEAR(frames, 57, 2);
    // The second glint returns to its own start at (0, 50), not to the (0, 0) from which its first
    // sweep set out.
    EXPECT_EQ(first->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(second->anchoredPosition(), (Vector2{0, 50}));

    int hidden = 0;
    while (!Shown()) {
        ASSERT_LT(++hidden, 200);
        app.Step(kFrame);
    }
    EXPECT_NEAR(hidden, 30, 1) << "the delay of 0.5 s";
    app.Step(kFrame);
    EXPECT_GT(second->anchoredPosition().x, 0);
    EXPECT_NEAR(second->anchoredPosition().y, 50, 1e-4) << "now from its own start";
}

TEST_F(LightAnimTest, DisablingHidesTheGlintsAndStopsThem) {
    light->gameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i) {
        app.Step(kFrame);
    }
    // Ten frames in, the sweep of about 57 frames is still under way, so the glints are caught in
    // motion.
    light->SetEnabled(false);
    EXPECT_FALSE(Shown());
    const Vector2 at = first->anchoredPosition();
    for (int i = 0; i < 10; ++i) {
        app.Step(kFrame);
    }
    EXPECT_EQ(first->anchoredPosition(), at);
    EXPECT_FALSE(Shown());
}

TEST_F(SceneryAnimTest, AirshipArcRunsFrom97DownTo83Degrees) {
    auto* airship = AddInactive<AirshipAnim>("Airship");
    const Vector2 start{10, 20};
    const Vector2 target{14, 23};
    // The midpoint of start and target. They lie 4 and 3 apart, so 5 in a straight line, and the
    // arc's radius is half of that, 2.5.
    const Vector2 center{12, 21.5f};
    for (int i = 0; i < 15; ++i) {
        const Vector2 p = airship->IntermediatePoint(start, target, i);
        EXPECT_NEAR(Length(p - center), 2.5f, 1e-4);
        const double degrees = std::atan2(p.y - center.y, p.x - center.x) * 180 / std::numbers::pi;
        EXPECT_NEAR(degrees, 97 - i, 1e-3) << i;
    }
    // Each index moves one degree clockwise. The last of five points centred on 0 degrees lies two
    // steps past the centre, at -2.
    airship->countIntermediatePoints = 5;
    airship->circleCenterAngle = 0;
    const Vector2 last = airship->IntermediatePoint(start, target, 4);
    EXPECT_NEAR(std::atan2(last.y - center.y, last.x - center.x) * 180 / std::numbers::pi, -2,
                1e-3);
}

TEST_F(SceneryAnimTest, AirshipWandersNearItsStart) {
    // A fixed seed makes the random targets the same on each run.
    engine::Random::Seed(7);
    auto* airship = AddInactive<AirshipAnim>("Airship");
    airship->radiusToRandomTarget = 40;
    airship->airshipSpeed = 120;
    airship->transform().SetPosition({300, 200, 0});
    airship->gameObject()->SetActive(true);

    const Vector2 start{300, 200};
    float farthest = 0;
    float travelled = 0;
    Vector2 previous = start;
    for (int frame = 0; frame < 3000; ++frame) {
        app.Step(kFrame);
        const Vector2 p = airship->transform().position().xy();
        farthest = std::max(farthest, Length(p - start));
        const float step = Length(p - previous);
        // 120 units per second allow 2 units per frame; the small addition covers float rounding.
        EXPECT_LE(step, 120 * kFrame + 1e-3) << "never faster than its speed";
        travelled += step;
        previous = p;
    }
    EXPECT_LE(farthest, 40 + 0.3f);
    EXPECT_GT(travelled, 1000) << "it keeps moving";
}

// Too small a radius for the distances the draw asks for: the airship stays put, and every
// frame still ends.
TEST_F(SceneryAnimTest, AirshipWithoutRoomNeverStallsTheFrame) {
    auto* airship = AddInactive<AirshipAnim>("Airship");
    // radiusToRandomTarget keeps its default here, which is the small radius meant above.
    airship->airshipSpeed = 5;
    airship->transform().SetPosition({3, 4, 0});
    airship->gameObject()->SetActive(true);
    for (int frame = 0; frame < 10; ++frame) {
        app.Step(kFrame);
    }
    EXPECT_EQ(airship->transform().position(), (engine::Vector3{3, 4, 0}));
}

}  // namespace

}  // namespace game
