// Cost of one frame of a recycling list while the pointer drags it to and fro, with 10, 1,000
// and 100,000 items of one size: the frame's work must not grow with the number of items.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/MedianReporter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListAdapter.h"

namespace {

// Kept in ascending order, since main divides the time of the last count by that of the first, and
// the registration below picks the three by index.
constexpr int kItemCounts[] = {10, 1000, 100000};

// A plain coloured image per view, rebound by tinting it after its item.
class ImageAdapter : public engine::ScrollListAdapter {
public:
    // Holds the list by reference only, so the list has to outlive the adapter.
    explicit ImageAdapter(engine::ScrollList& list) : list_(list) {}

    // The index goes unused because a view is not tied to an item: whatever depends on the item is
    // set in UpdateViewHolder, which is what lets a view be recycled. The adapter keeps no record
    // of the holder it returns and never deletes it.
    engine::ScrollViewHolder* CreateViewHolder(int /*itemIndex*/) override {
        auto* holder = new engine::ScrollViewHolder;
        holder->root = engine::GameObject::Create<engine::RectTransform>(
            "Item", list_.content()->gameObject());
        holder->root->AddComponent<engine::Image>()->SetDrawWithoutSprite(true);
        return holder;
    }
    void UpdateViewHolder(engine::ScrollViewHolder& holder) override {
        // Eight shades repeat along the list, so neighbouring items differ and rebinding a view
        // really changes its colour. Item 11 gives 11 % 8 = 3 and a shade of 0.375; the cast comes
        // before the division, which would otherwise be an integer one and always yield 0.
        float shade = static_cast<float>(holder.itemIndex % 8) / 8;
        holder.root->GetComponent<engine::Image>()->SetColor(engine::Color{shade, 0.5f, 1, 1});
    }

private:
    engine::ScrollList& list_;
};

void ScrollList_DragFrame(benchmark::State& state) {
    const auto items = static_cast<int>(state.range(0));
    engine::Application app;
    auto* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* viewport = engine::GameObject::Create<engine::RectTransform>("Viewport", canvas);
    // The viewport stays inactive while its rectangle is set and the list is added, so that the
    // list first becomes active with its final size.
    viewport->SetActive(false);
    auto& rect = static_cast<engine::RectTransform&>(viewport->transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({400, 200});
    rect.SetAnchoredPosition({100, 100});
    auto* list = viewport->AddComponent<engine::ScrollList>();
    viewport->SetActive(true);
    ImageAdapter adapter(*list);
    list->SetAdapter(&adapter);
    list->ResetItems(items);

    // Sweeps the 600 units that even ten items allow, 25 a frame, recycling views both ways.
    engine::PointerEventData event;
    event.position = {700, 200};
    list->OnPointerDown(event);
    list->OnBeginDrag(event);
    float offset = 0;
    float step = 25;
    for (auto _ : state) {
        // From 0 the offset takes 23 frames to reach 575, where the step turns negative, and 23
        // more to return to 0, where it turns positive again. The step flips after the move, so
        // the offset stays within 0 and 575.
        offset += step;
        if (offset >= 575 || offset <= 0) {
            step = -step;
        }
        event.position = {700 - offset, 200};
        list->OnDrag(event);
        // The drag and the frame that follows it are timed together, so the work counts whether
        // the list does it in the handler or in its update.
        app.Step(1.0 / 60);
    }
    list->OnEndDrag(event);
    // The adapter is a local declared after the application, so it is destroyed first; detaching
    // it keeps the list from holding a dangling pointer.
    list->SetAdapter(nullptr);
    state.counters["views"] = list->visibleItemsCount();
}

BENCHMARK(ScrollList_DragFrame)
    ->Arg(kItemCounts[0])
    ->Arg(kItemCounts[1])
    ->Arg(kItemCounts[2])
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    double smallest = 0;
    double largest = 0;
    for (int items : kItemCounts) {
        // The key has to match the name the library builds from the function and its argument,
        // such as ScrollList_DragFrame/1000.
        const auto found =
            reporter.nanoseconds.find("ScrollList_DragFrame/" + std::to_string(items));
        // A size left out by a command-line filter has no result. Stopping here is not an error,
        // and it also keeps the ratio from being computed with a zero divisor.
        if (found == reporter.nanoseconds.end()) {
            return 0;
        }
        std::printf("ns per dragged frame, %d items: %.0f\n", items, found->second);
        // Only the first count sets smallest, while largest is overwritten on each pass and ends
        // as the time for 100,000 items. A ratio near 1 means that the cost does not depend on the
        // count.
        smallest = items == kItemCounts[0] ? found->second : smallest;
        largest = found->second;
    }
    std::printf("ratio %d/%d items: %.2f\n", kItemCounts[2], kItemCounts[0], largest / smallest);
    return 0;
}
