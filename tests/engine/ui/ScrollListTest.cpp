/*
 * Drives a scrolling list through an application, its event system and simulated pointer input,
 * and checks which item views exist, where they lie and which events fire. Build makes the
 * viewport, connects a counting adapter, sets the parameters and then the item count; a test goes
 * on to scroll, drag or step frames. Scroll and ItemStart turn the content's offset and the views'
 * rectangles into distances along the list, so the same expectations serve both orientations. Time
 * moves by application steps, so durations become frame counts.
 */
#include "engine/ui/ScrollList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollListAdapter.h"
#include "tests/support/InputPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

using Orientation = ScrollListParams::Orientation;

// Makes plain views that the pointer can hit, and counts what the list asks of it.
class CountingAdapter : public ScrollListAdapter {
public:
    explicit CountingAdapter(ScrollList& list) : list_(list) {}

    // The index is ignored because a view is not tied to one item: it can be bound to another
    // later. Its root goes under the list's content, so it moves with the scrolling.
    ScrollViewHolder* CreateViewHolder(int /*itemIndex*/) override {
        ++created;
        auto* holder = new ScrollViewHolder;
        holder->root = GameObject::Create<RectTransform>("Item", list_.content()->gameObject());
        holder->root->AddComponent<Graphic>();
        return holder;
    }
    // Counted apart from creation, since a recycled view is bound again without being made again.
    void UpdateViewHolder(ScrollViewHolder& /*holder*/) override { ++bindings; }
    // An empty vector selects the fixed size from the parameters. Otherwise it needs an entry for
    // each item, as ItemSize indexes it without a check.
    bool HasItemSizes() const override { return !sizes.empty(); }
    float ItemSize(int itemIndex) const override { return sizes[itemIndex]; }

    int created = 0;
    int bindings = 0;
    std::vector<float> sizes;

private:
    ScrollList& list_;
};

// A horizontal viewport of 400 x 200 or a vertical one of 200 x 400, with its lower-left corner
// at (100, 100) on the screen.
class ScrollListTest : public ::testing::Test {
protected:
    // Presses and moves reach the list through the event system, so it is made before any test
    // sends input.
    ScrollListTest() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // The sizes are filled in before the reset that lays the items out. Each call replaces the
    // fixture's adapter, which the earlier list still points to, so a test that builds in a loop
    // destroys the old viewport first.
    ScrollList& Build(ScrollListParams params, int count, std::vector<float> sizes = {}) {
        bool horizontal = params.orientation == Orientation::HORIZONTAL;
        GameObject* viewport = ui.Box<ScrollList>(
            "Viewport", {100, 100, horizontal ? 400.0f : 200.0f, horizontal ? 200.0f : 400.0f});
        list = viewport->GetComponent<ScrollList>();
        adapter = std::make_unique<CountingAdapter>(*list);
        adapter->sizes = std::move(sizes);
        list->SetAdapter(adapter.get());
        list->SetParams(params);
        list->ResetItems(count);
        return *list;
    }

    bool horizontal() const { return list->params().orientation == Orientation::HORIZONTAL; }
    // How far the content has moved toward its end.
    float Scroll() const {
        // Later items come into sight when a horizontal content moves left, toward negative x, or
        // a vertical one moves up, toward positive y. The sign change makes both grow in the same
        // direction.
        Vector2 at = list->content()->anchoredPosition();
        return horizontal() ? -at.x : at.y;
    }
    // Where the item's start edge lies, counted from the viewport's start edge.
    float ItemStart(int itemIndex) const {
        ScrollViewHolder* holder = list->GetItemViewsHolderIfVisible(itemIndex);
        // Records the failure and returns 0, so the test goes on without touching a null holder.
        if (!holder) {
            ADD_FAILURE() << "item " << itemIndex << " has no view";
            return 0;
        }
        Rect r = static_cast<RectTransform&>(holder->root->transform()).WorldRect();
        // A vertical list starts at the top: the viewport reaches from 100 to 500, and the item's
        // start is its upper edge. An upper edge at 350 gives 150.
        return horizontal() ? r.x - 100 : 500 - (r.y + r.height);
    }
    // A screen point `along` units from the viewport's start edge, in its middle across.
    Vector2 At(float along) const {
        return horizontal() ? Vector2{100 + along, 200} : Vector2{200, 500 - along};
    }
    // Sixty frames make a second, so 30 frames are half a second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            app.Step(1.0 / 60);
        }
    }

    Application app;
    InputPump input{app};
    UiTargets ui;
    ScrollList* list = nullptr;
    std::unique_ptr<CountingAdapter> adapter;
};

// With these values item i starts at 20 + 110 * i. Fifty items take 20 + 5000 + 490 + 30 = 5540,
// so a viewport of 400 can scroll by 5140.
ScrollListParams Spaced(Orientation orientation) {
    ScrollListParams params;
    params.orientation = orientation;
    params.itemSize = 100;
    params.spacing = 10;
    params.paddingStart = 20;
    params.paddingEnd = 30;
    return params;
}

TEST_F(ScrollListTest, PlacesThePointOfAnItemAtTheFractionOfTheViewport) {
    // The expected start is viewportPoint * 400 - itemPoint * size: 200 - 50 = 150 for a fixed
    // size, 200 - 37.5 = 162.5 for item 7 with its own size. At the ends the scroll range wins:
    // item 49 starts at 5410, and 5410 - 5140 leaves it at 270.
    struct Case {
        Orientation orientation;
        bool ownSizes;
        int item;
        float viewportPoint;
        float itemPoint;
        float expectedStart;
    };
    // 50 items of 100 with spacing 10 and padding 20 / 30 in a viewport of 400; the variable
    // sizes are 50, 75, 100, 50, ... so item 7 is 75 long.
    const Case cases[] = {
        {Orientation::HORIZONTAL, false, 10, 0, 0, 0},
        {Orientation::HORIZONTAL, false, 10, 0.5f, 0.5f, 150},
        {Orientation::HORIZONTAL, false, 10, 1, 1, 300},
        {Orientation::HORIZONTAL, false, 0, 0.5f, 0.5f, 20},  // held at the start
        {Orientation::HORIZONTAL, false, 49, 0, 0, 270},      // held at the end
        {Orientation::VERTICAL, false, 10, 0.5f, 0.5f, 150},
        {Orientation::VERTICAL, false, 0, 1, 1, 20},
        {Orientation::VERTICAL, false, 49, 0.5f, 0, 270},
        {Orientation::HORIZONTAL, true, 7, 0.5f, 0.5f, 162.5f},
        {Orientation::VERTICAL, true, 7, 0, 1, -75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item " << c.item << " at (" << c.viewportPoint << ", "
                                          << c.itemPoint << ")");
        std::vector<float> sizes;
        // Without own sizes the loop adds nothing, and the empty vector keeps the list on its
        // fixed size.
        for (int i = 0; c.ownSizes && i < 50; ++i) {
            sizes.push_back(50.0f + static_cast<float>(i % 3) * 25);
        }
        Build(Spaced(c.orientation), 50, sizes);
        list->ScrollTo(c.item, c.viewportPoint, c.itemPoint);
        float start = ItemStart(c.item);
        EXPECT_FLOAT_EQ(start, c.expectedStart);
        // The next item follows after the spacing.
        if (c.item + 1 < 50) {
            // Item 7 is the one item tested with own sizes, so its 75 can stand here as a
            // constant.
            EXPECT_FLOAT_EQ(ItemStart(c.item + 1), start + (c.ownSizes ? 75.0f : 100.0f) + 10);
        }
        list->gameObject()->DestroyNow();
    }
}

TEST_F(ScrollListTest, NormalizedPositionOneIsTheStartAndZeroTheEnd) {
    for (Orientation orientation : {Orientation::HORIZONTAL, Orientation::VERTICAL}) {
        Build(Spaced(orientation), 50);
        list->SetNormalizedPosition(0);
        // The paddings belong to the scrolled length: at the end the last item stops 30 short of
        // the viewport's 400, and at the start the first one begins at 20.
        EXPECT_FLOAT_EQ(ItemStart(49) + 100, 400 - 30);
        EXPECT_FLOAT_EQ(list->normalizedPosition(), 0);
        list->SetNormalizedPosition(1);
        EXPECT_FLOAT_EQ(ItemStart(0), 20);
        EXPECT_FLOAT_EQ(list->normalizedPosition(), 1);
        list->gameObject()->DestroyNow();
    }
}

TEST_F(ScrollListTest, ClosestViewToAViewportPoint) {
    Build(Spaced(Orientation::HORIZONTAL), 50);
    list->ScrollTo(10, 0.5f, 0.5f);
    float distance = 0;
    // The last two fractions pick a point in the viewport and one in the item. Item 10 covers 150
    // to 250, so its middle meets the viewport's middle at 200 and the distance is 0.
    ScrollViewHolder* middle =
        list->GetViewsHolderClosestToViewportPoint(nullptr, nullptr, {0.5f, 0.5f}, 0.5f, distance);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->itemIndex, 10);
    EXPECT_FLOAT_EQ(distance, 0);
    // Item 10 starts at 150, item 9 at 40 and item 8 at -70 from the viewport's left edge.
    ScrollViewHolder* first =
        list->GetViewsHolderClosestToViewportPoint(nullptr, nullptr, {0, 0.5f}, 0, distance);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->itemIndex, 9);
    EXPECT_FLOAT_EQ(distance, 40);
    // Measured in the canvas's units, which are half the viewport's here.
    list->transform().SetLocalScale({0.5f, 0.5f, 1});
    list->GetViewsHolderClosestToViewportPoint(
        nullptr, static_cast<RectTransform*>(&ui.canvas->transform()), {0, 0.5f}, 0, distance);
    EXPECT_FLOAT_EQ(distance, 20);

    // An empty list has no closest view; the distance is then the largest float and not the value
    // left from the call before.
    list->SetItemsCount(0);
    EXPECT_EQ(
        list->GetViewsHolderClosestToViewportPoint(nullptr, nullptr, {0.5f, 0.5f}, 0.5f, distance),
        nullptr);
    EXPECT_EQ(distance, std::numeric_limits<float>::max());
}

TEST_F(ScrollListTest, RecyclesViewsInsteadOfMakingNewOnes) {
    ScrollListParams params;
    Build(params, 1000);
    // Four items fill the viewport, and one more waits beyond its end.
    EXPECT_EQ(adapter->created, 5);
    EXPECT_EQ(list->visibleItemsCount(), 5);
    // Half an item along, five are in sight and one waits on each side.
    list->SetNormalizedPosition(1 - 150.0f / (100000 - 400));
    EXPECT_EQ(adapter->created, 7);
    // Each step moves about 24.9, a quarter of an item, so the sweep meets many alignments of
    // items and viewport. Seven views must be enough for all of them.
    for (int step = 0; step <= 4000; ++step) {
        list->SetNormalizedPosition(1 - static_cast<float>(step) / 4000);
        // This getter takes a position among the current views, not an item index, so 0 is the
        // first view whatever item it shows.
        int first = list->GetItemViewsHolder(0)->itemIndex;
        int last = first + list->visibleItemsCount() - 1;
        for (int i = first; i <= last; ++i) {
            ASSERT_EQ(list->GetItemViewsHolder(i - first)->itemIndex, i);
            // Half a unit leaves room for float rounding at offsets near 100000.
            ASSERT_NEAR(ItemStart(i), static_cast<float>(i) * 100 - Scroll(), 0.5f) << step;
        }
        // The views beyond the first and the last item in sight lie outside the viewport.
        ASSERT_TRUE(first == 0 || ItemStart(first) + 100 <= 0.5f) << step;
        ASSERT_TRUE(last == 999 || ItemStart(last) >= 399.5f) << step;
    }
    EXPECT_EQ(list->GetItemViewsHolder(list->visibleItemsCount() - 1)->itemIndex, 999);
    EXPECT_EQ(adapter->created, 7);
    // Counting the content's children shows that recycling leaves no extra view objects behind.
    EXPECT_EQ(list->content()->gameObject()->children().size(), 7u);
}

TEST_F(ScrollListTest, AResetRebindsEveryViewAndReportsBothCounts) {
    ScrollListParams params;
    // Put together by hand instead of through Build, because the listeners have to be attached
    // before the first reset.
    GameObject* viewport = ui.Box<ScrollList>("Viewport", {100, 100, 400, 200});
    list = viewport->GetComponent<ScrollList>();
    adapter = std::make_unique<CountingAdapter>(*list);
    list->SetAdapter(adapter.get());
    std::vector<std::string> calls;
    list->initializedEvent().Add([&] { calls.push_back("initialized"); });
    list->itemsRefreshedEvent().Add([&](int previous, int count) {
        calls.push_back(std::to_string(previous) + " -> " + std::to_string(count));
    });
    EXPECT_FALSE(list->initialized());
    // The first frame initializes the list without any reset, and the call log at the end shows
    // that it reports no item counts then.
    Frames(1);
    EXPECT_TRUE(list->initialized());

    list->ResetItems(10);
    list->ScrollTo(3, 0, 0);
    // The drag gives the list a speed, without which the later check for 0 would prove nothing.
    input.Down(At(300));
    for (float x : {250, 200, 150}) {
        input.Move(At(x));
    }
    input.Up(At(150));
    ASSERT_NE(list->velocity(), 0);
    int bindings = adapter->bindings;
    list->SetItemsCount(8);
    EXPECT_EQ(list->velocity(), 0);
    // Each view is bound exactly once, also those whose item index is still valid after the
    // change.
    EXPECT_EQ(adapter->bindings - bindings, list->visibleItemsCount());
    list->SetItemsCount(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"initialized", "0 -> 10", "10 -> 8", "8 -> 2"}));
    EXPECT_EQ(list->visibleItemsCount(), 2);
    // Two items of 100 do not fill 400, so the content goes back to its start.
    EXPECT_FLOAT_EQ(ItemStart(0), 0);
}

TEST_F(ScrollListTest, SmoothPlacementReportsProgressAndArrives) {
    Build(ScrollListParams{}, 100);
    std::vector<float> progress;
    int done = 0;
    ASSERT_TRUE(list->SmoothScrollTo(
        20, 0.5f, 0.5f, 0.5f,
        [&](float t) {
            progress.push_back(t);
            return true;
        },
        [&] { ++done; }));
    // While one placement runs, another is refused unless the caller asks to replace it.
    EXPECT_FALSE(list->SmoothScrollTo(40, 0.5f, 0.5f, 0.5f));
    // Half a second takes about 30 frames; 40 leave some to spare, and the completion must still
    // be reported just once.
    Frames(40);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(list->isSmoothScrolling());
    EXPECT_FLOAT_EQ(ItemStart(20), 150);
    ASSERT_GE(progress.size(), 30u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1);
}

TEST_F(ScrollListTest, SmoothPlacementEndsEarlyOrIsReplaced) {
    Build(ScrollListParams{}, 100);
    int done = 0;
    // The progress callback ends the placement by returning false, here about halfway in time, so
    // the content rests somewhere before item 20 at 2000.
    list->SmoothScrollTo(
        20, 1, 0, 0, [](float t) { return t < 0.5f; }, [&] { ++done; });
    Frames(40);
    float stoppedAt = Scroll();
    EXPECT_FALSE(list->isSmoothScrolling());
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 2000);
    Frames(10);
    EXPECT_EQ(Scroll(), stoppedAt);

    int replacedDone = 0;
    list->SmoothScrollTo(50, 1, 0, 0, nullptr, [&] { ++replacedDone; });
    Frames(5);
    // The last argument lets this call replace the running one, whose completion is then never
    // reported. The counter is shared with the placement stopped earlier, so a total of 1 is this
    // arrival alone.
    EXPECT_TRUE(list->SmoothScrollTo(
        5, 0.2f, 0, 0, nullptr, [&] { ++done; }, true));
    Frames(30);
    EXPECT_EQ(replacedDone, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(ItemStart(5), 0);
}

TEST_F(ScrollListTest, DraggingMovesTheContentWithThePointer) {
    struct Case {
        Orientation orientation;
        float from;
        float to;
        float expected;
    };
    // The drag starts once the press has moved 20, after the event system's threshold; toward
    // the viewport's start it shows the items further on.
    const Case cases[] = {
        {Orientation::HORIZONTAL, 300, 100, 180},
        {Orientation::VERTICAL, 300, 100, 180},
        {Orientation::HORIZONTAL, 300, 350, 30},
    };
    for (const Case& c : cases) {
        ScrollListParams params;
        params.orientation = c.orientation;
        Build(params, 100);
        // Item 5 leaves 500 to scroll back, so neither direction meets an end and the distances
        // stay undistorted.
        list->ScrollTo(5, 0, 0);
        float start = Scroll();
        float step = c.to > c.from ? 20.0f : -20.0f;
        input.Down(At(c.from));
        // Multiplying by the signed step makes one condition work both ways. From 300 to 350 the
        // loop visits 320 and 340, and the move after it lands on 350; counted from 320, where the
        // drag began, that is 30.
        for (float at = c.from + step; (at - c.to) * step <= 0; at += step) {
            input.Move(At(at));
            EXPECT_TRUE(list->isDragging());
        }
        input.Move(At(c.to));
        // Dragging toward the viewport's end brings earlier items back, so the scroll goes down
        // there.
        EXPECT_FLOAT_EQ(Scroll() - start, c.from < c.to ? -c.expected : c.expected);
        input.Up(At(c.to));
        EXPECT_FALSE(list->isDragging());
        list->gameObject()->DestroyNow();
    }
}

TEST_F(ScrollListTest, ADisabledDragDoesNothing) {
    Build(ScrollListParams{}, 100);
    list->SetDragEnabled(false);
    input.Drag(At(300), At(100), 10);
    EXPECT_EQ(Scroll(), 0);
    EXPECT_FALSE(list->isDragging());

    // Switched off under the finger, the drag ends there.
    list->SetDragEnabled(true);
    input.Down(At(300));
    input.Move(At(250));
    input.Move(At(200));
    list->SetDragEnabled(false);
    EXPECT_FALSE(list->isDragging());
    float stoppedAt = Scroll();
    input.Move(At(100));
    input.Up(At(100));
    // The later moves and the release leave the content where the switch caught it.
    EXPECT_EQ(Scroll(), stoppedAt);
}

TEST_F(ScrollListTest, AReleasedListCoastsAndSlowsDown) {
    Build(ScrollListParams{}, 1000);
    input.Down(At(350));
    // After a first move of 20 the pointer goes 40 at a time, a steady pull toward the start that
    // ends exactly on 50 and gives a positive velocity. With 1000 items the end of the list is far
    // away, so it is not what slows the content.
    for (float x = 330; x >= 50; x -= 40) {
        input.Move(At(x));
    }
    input.Up(At(50));
    float speed = list->velocity();
    ASSERT_GT(speed, 1000);
    float released = Scroll();
    // The speed has to fall in every single frame, not just on the whole.
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        ASSERT_LT(list->velocity(), speed);
        speed = list->velocity();
    }
    EXPECT_GT(Scroll(), released + 100);
    // Ten seconds bring the velocity to exactly 0 and not merely close to it, so the content stops
    // drifting altogether.
    Frames(600);
    EXPECT_EQ(list->velocity(), 0);
    float rest = Scroll();
    Frames(5);
    EXPECT_EQ(Scroll(), rest);
}

TEST_F(ScrollListTest, DraggingPastAnEndStretchesAndSpringsBack) {
    for (bool elastic : {true, false}) {
        SCOPED_TRACE(elastic);
        ScrollListParams params;
        params.elastic = elastic;
        Build(params, 100);
        input.Down(At(100));
        for (float x = 120; x <= 300; x += 20) {
            input.Move(At(x));
        }
        if (elastic) {
            // The content follows the finger's 180 only part of the way.
            EXPECT_LT(Scroll(), -20);
            EXPECT_GT(Scroll(), -180);
        } else {
            // Without elasticity the content is held at its start for the whole drag.
            EXPECT_EQ(Scroll(), 0);
        }
        input.Up(At(300));
        // Two seconds are enough for the spring, which must end exactly at 0 with no speed left.
        Frames(120);
        EXPECT_EQ(Scroll(), 0);
        EXPECT_EQ(list->velocity(), 0);
        list->gameObject()->DestroyNow();
    }
}

class SnappingTest : public ScrollListTest {
protected:
    // Inertia is off, so after a release the content moves by snapping alone and the distance of
    // the drag decides which item is nearest.
    void SetUp() override {
        ScrollListParams params;
        params.snapping = true;
        params.inertia = false;
        params.snapSpeed = 5;
        Build(params, 100);
        list->snappingEndedEvent().Add([this] { ++ended; });
        list->snappingCancelledEvent().Add([this] { ++cancelled; });
    }

    // Leaves the content 180 along, its middle (380) nearest the middle of item 3 (350).
    void DragBy180() {
        input.Down(At(300));
        // The first move of 20 starts the drag and the rest, from 280 to 100, moves the content by
        // 180.
        for (float x = 280; x >= 100; x -= 20) {
            input.Move(At(x));
        }
        input.Up(At(100));
    }

    int ended = 0;
    int cancelled = 0;
};

TEST_F(SnappingTest, SettlesOnTheNearestItemAndSaysSo) {
    DragBy180();
    Frames(120);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(cancelled, 0);
    // Centring an item of 100 in 400 puts its start at 150, so the content goes back from 180 to
    // 150.
    EXPECT_FLOAT_EQ(ItemStart(3), 150);
    float distance = 0;
    EXPECT_EQ(
        list->GetViewsHolderClosestToViewportPoint(nullptr, nullptr, {0.5f, 0.5f}, 0.5f, distance)
            ->itemIndex,
        3);
}

TEST_F(SnappingTest, ANewDragCancelsIt) {
    DragBy180();
    // Two frames leave the snap under way, so the new drag has something to cancel.
    Frames(2);
    input.Down(At(200));
    input.Move(At(230));
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ended, 0);
    input.Up(At(230));
    // Releasing again starts a fresh snap, and its end is the first one reported.
    Frames(120);
    EXPECT_EQ(ended, 1);
}

TEST_F(ScrollListTest, PlacingAnItemOutOfRangeIsAnError) {
    Build(ScrollListParams{}, 10);
    list->ScrollTo(4, 0, 0);
    LogCapture log;
    // In a debug build the call must end a child process with this message. With NDEBUG defined
    // the statement runs right here and goes on, so the checks below it are compiled for that
    // build alone.
    EXPECT_DEBUG_DEATH(list->ScrollTo(10, 0, 0), "out of range");
#ifdef NDEBUG
    EXPECT_FALSE(list->SmoothScrollTo(-1, 1, 0, 0));
    EXPECT_TRUE(log.Contains(
        LogType::ERROR, "ScrollList Viewport: item 10 is out of range, the list has 10 items"));
    EXPECT_TRUE(log.Contains(
        LogType::ERROR, "ScrollList Viewport: item -1 is out of range, the list has 10 items"));
    // A refused index leaves the content where the last valid placement put it.
    EXPECT_FLOAT_EQ(ItemStart(4), 0);
#endif
}

}  // namespace
}  // namespace engine
