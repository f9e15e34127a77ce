/*
 * Ends strokes on a canvas view and follows the burst of pieces that appears where the finger is
 * lifted, until the pieces are back in their pool. ColoringCanvasEvents reports the view's strokes
 * on the message bus, where the fixture counts the end messages. A burst's pieces are children of
 * a container found by name, which goes away when the burst is over, so the tests look it up anew
 * each time.
 */
#include "game/coloring/FingerUpAnimController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/app/FingerUpAnimBuilder.h"
#include "game/coloring/ColoringCanvasEvents.h"
#include "game/core/Messenger.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/ui/UiLayout.h"
#include "tests/game/coloring/ColoringScreenFixture.h"

namespace game {

namespace {

constexpr char kPiece[] = "TestBurstPiece";

// Strokes on a canvas view with its bus events, under a canvas drawn at twice its units, so
// that canvas units and screen pixels differ.
class FingerUpAnimControllerTest : public ColoringScreenFixture {
protected:
    void SetUp() override {
        ColoringScreenFixture::SetUp();
        ui->canvas->GetComponent<engine::Canvas>()->SetScaleFactor(2);
        // Counting the calls tells new pieces from reused ones, since a piece taken back from the
        // pool does not pass through here.
        engine::Templates::Register(kPiece, [this](const nlohmann::json&, engine::GameObject* p) {
            ++built;
            auto* piece =
                UiLayout::Element(kPiece, p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
            // A piece must not catch the pointer, or it would stand between the finger and the
            // page.
            piece->AddComponent<engine::Image>()->SetRaycastTarget(false);
            return piece;
        });
        view->gameObject()->AddComponent<ColoringCanvasEvents>()->view = view;
        Messenger<>::AddListener(COLORING_TUTORIAL_EVENTS::USER_END_PAINT, [this] { ++ends; });
    }
    // The app closes while the template is still registered. The template has to go after that,
    // because its factory holds a pointer to this fixture, which is gone in the next test.
    void TearDown() override {
        CloseApp();
        engine::Templates::Unregister(kPiece);
        ColoringScreenFixture::TearDown();
    }

    FingerUpAnimController* MakeController(std::vector<FingerUpAnimView> views) {
        auto* object = ui->Element("Burst", {0, 0, 0, 0});
        object->AddComponent<engine::ObjectPool>();
        auto* controller = object->AddComponent<FingerUpAnimController>();
        // The settings are in place before the object is switched on and its first frame runs.
        controller->animsParams = std::move(views);
        controller->animLiveTime = 0.5f;
        object->SetActive(true);
        input->Frame();
        return controller;
    }
    static engine::GameObject* Container() {
        return engine::GameObject::Find(FingerUpAnimController::kContainerName);
    }
    // Null when there is no burst or it has fewer pieces. Index i is the piece of the i-th view
    // given to MakeController.
    static engine::GameObject* Piece(int index) {
        engine::GameObject* container = Container();
        return container && index < static_cast<int>(container->children().size())
                   ? container->children()[static_cast<size_t>(index)].get()
                   : nullptr;
    }

    int built = 0;
    int ends = 0;
};

TEST_F(FingerUpAnimControllerTest, AStrokeEndBurstsAtTheFingerForHalfASecondFromPooledPieces) {
    const engine::Template templ{kPiece, kPiece, {}};
    // The first piece flies right without turning, the second flies up and spins.
    FingerUpAnimController* controller =
        MakeController({{templ, {1, 0}, false}, {templ, {0, 1}, true}});
    auto* pool = controller->GetComponent<engine::ObjectPool>();

    Stroke(kOnCanvas, kElsewhereOnCanvas);
    ASSERT_NE(Container(), nullptr);
    const engine::Vector3 at = Container()->transform().position();
    EXPECT_EQ((engine::Vector2{at.x, at.y}), kElsewhereOnCanvas) << "a world point is a pixel";
    EXPECT_EQ(at.z, 5);
    Frames(14);
    // Fifteen frames of 200 canvas units a second, drawn at two pixels a unit.
    const engine::Vector3 right = Piece(0)->transform().position();
    const engine::Vector3 up = Piece(1)->transform().position();
    // 15 / 60 of a second * 200 units * 2 pixels = 100 pixels.
    EXPECT_NEAR(right.x - at.x, 100, 0.5f);
    EXPECT_NEAR(right.y, at.y, 0.01f);
    EXPECT_NEAR(up.y - at.y, 100, 0.5f);
    // One frame takes alpha to 1 - 2 / 60, as checked further down. Equal steps would reach 0.5
    // after fifteen frames, so the lower bound asks for a fade that slows down.
    const float alpha = Piece(0)->GetComponent<engine::Image>()->color().a;
    EXPECT_LT(alpha, 0.7f);
    EXPECT_GT(alpha, 0.5f);
    EXPECT_EQ(Piece(0)->transform().localRotation(), 0);
    // At 6 degrees a frame, fifteen frames make about -90, well past the bound.
    EXPECT_LT(Piece(1)->transform().localRotation(), -60) << "it spins clockwise";

    // Now 29 frames, or 0.48 s, which is still inside the life of 0.5 s. The next four make 33
    // frames, or 0.55 s, and the burst is over.
    Frames(14);
    EXPECT_NE(Container(), nullptr);
    Frames(4);
    EXPECT_EQ(Container(), nullptr);
    EXPECT_EQ(pool->pooledCount(kPiece), 2);

    // The next burst takes the same pieces back, looking new again.
    input->Tap(kOnCanvas);
    // Still the two from the first burst, so nothing new was made.
    EXPECT_EQ(built, 2);
    // One frame into the burst, as a new piece would be.
    EXPECT_FLOAT_EQ(Piece(0)->GetComponent<engine::Image>()->color().a, 1 - 2.0f / 60);
    EXPECT_FLOAT_EQ(Piece(1)->transform().localRotation(), -360.0f / 60);
    EXPECT_EQ(pool->activeCount(kPiece), 2);
}

TEST_F(FingerUpAnimControllerTest, AStrokeEndingOnAButtonShowsNoBurst) {
    MakeController({{{kPiece, kPiece, {}}, {1, 0}, false}});
    // In canvas units. At two pixels a unit the button covers x 280 to 320 and y 230 to 270, with
    // the stroke's end at (300, 250) in its centre.
    auto* button = ui->Box<engine::Button>("Button", {140, 115, 20, 20});
    static_cast<void>(button);
    Stroke(kOnCanvas, {300, 250});
    EXPECT_EQ(Container(), nullptr);
    EXPECT_EQ(ends, 0);
}

// The game's stars lie where the finger was lifted; a child who paints again at once must
// still reach the page through them.
TEST_F(FingerUpAnimControllerTest, TheNextStrokeEndsOnThePageThroughTheStarsOfTheLastOne) {
    // Uses the game's own pieces, because the test piece has its raycast target switched off by
    // this fixture and would prove nothing here.
    FingerUpAnimBuilder::Build(ui->canvas);
    input->Frame();
    Stroke(kOnCanvas, kElsewhereOnCanvas);
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(static_cast<int>(Container()->children().size()), FingerUpAnimBuilder::kPieces);
    // Starts without waiting, while the first burst still lies over the end point. A star that
    // caught the pointer would leave the count at 1.
    Stroke(kOnCanvas, kElsewhereOnCanvas);
    EXPECT_EQ(ends, 2);
}

}  // namespace

}  // namespace game
