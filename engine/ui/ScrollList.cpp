/*
 * Keeps a content panel and a small pool of item views in step with one scroll offset, scroll_.
 * Resets, jumps, drags and per-frame motion change that offset and end in UpdateViews, which works
 * out the items needed and rebinds views that left to items that came in. LateUpdate advances one
 * kind of movement a frame: drag, timed move, snap or coasting, in that order of precedence.
 * Listeners and callbacks may call back into the list or destroy it, so state is settled before
 * they run.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollListAdapter.h"

namespace engine {

// Null when the object has a plain Transform; the length and pointer helpers then answer 0.
RectTransform* ScrollList::viewport() const {
    return dynamic_cast<RectTransform*>(&transform());
}

void ScrollList::Awake() {
    if (!viewport()) {
        Log::Error("ScrollList " + name() +
                   " needs a RectTransform: create its object with "
                   "GameObject::Create<RectTransform>");
    }
    EnsureContent();
}

void ScrollList::Start() {
    Initialize();
}

// Quietly: the listeners may be going away with the same scene.
void ScrollList::OnDisable() {
    // Cleared piece by piece rather than through StopAll, which would fire the cancelled event.
    dragging_ = false;
    velocity_ = 0;
    smooth_.reset();
    motion_.StopSnap();
}

void ScrollList::Initialize() {
    if (initialized_) {
        return;
    }
    EnsureContent();
    // Set before the event fires, so a listener that calls ResetItems does not initialize the list
    // again.
    initialized_ = true;
    laidOutLength_ = viewportLength();
    Fire(initializedEvent_);
}

// Awake, Initialize and MoveTo all call this, so the panel exists whichever of them runs first.
void ScrollList::EnsureContent() {
    if (content_) {
        return;
    }
    GameObject* object = GameObject::Create<RectTransform>("Content", gameObject());
    content_ = static_cast<RectTransform*>(&object->transform());
    LayOutContent();
}

// Pins the panel to the viewport's start edge and stretches it across the other axis. Scrolling by
// 30 puts it at x = -30, or at y = +30 for a vertical list, because local y grows upward.
void ScrollList::LayOutContent() {
    float length = layout_.contentLength();
    if (params_.orientation == ScrollListParams::Orientation::HORIZONTAL) {
        content_->SetAnchorMin({0, 0});
        content_->SetAnchorMax({0, 1});
        content_->SetPivot({0, 0.5f});
        content_->SetSizeDelta({length, 0});
        content_->SetAnchoredPosition({-scroll_, 0});
    } else {
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({1, 1});
        content_->SetPivot({0.5f, 1});
        content_->SetSizeDelta({0, length});
        content_->SetAnchoredPosition({0, scroll_});
    }
}

void ScrollList::SetParams(const ScrollListParams& params) {
    bool turned = params.orientation != params_.orientation;
    params_ = params;
    // Before the panel exists there is nothing to lay out, and the stored parameters wait for the
    // first reset.
    if (!content_) {
        return;
    }
    if (turned) {
        // Views are anchored only when they are made, so a change of axis has to redo all of them,
        // spare ones included.
        for (const auto& view : ownedViews_) {
            if (auto* rect = dynamic_cast<RectTransform*>(&view->root->transform())) {
                Anchor(*rect);
            }
        }
    }
    if (!params_.dragEnabled && dragging_) {
        EndDrag();
        // EndDrag keeps the measured speed when inertia is on, so it is cleared separately.
        velocity_ = 0;
    }
    // The layout comes first because maxScroll() reads the new content length.
    layout_.Reset(params_, layout_.count(), adapter_);
    // A drag may hold the content stretched past an end; clamping would pull it from under the
    // finger, so the drag is rebased instead.
    if (!dragging_) {
        scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    }
    LayOutContent();
    RebaseDrag();
    rebindAll_ = true;
    UpdateViews();
}

float ScrollList::viewportLength() const {
    RectTransform* rect = viewport();
    if (!rect) {
        return 0;
    }
    return params_.orientation == ScrollListParams::Orientation::HORIZONTAL ? rect->rect().width
                                                                            : rect->rect().height;
}

// Content of 1000 in a viewport of 400 gives 600; content shorter than the viewport gives 0 and
// cannot scroll.
float ScrollList::maxScroll(float viewportLength) const {
    return std::max(0.0f, layout_.contentLength() - viewportLength);
}

void ScrollList::ResetItems(int count) {
    if (count < 0) {
        Log::Error("ScrollList " + name() + " cannot hold " + std::to_string(count) +
                   " items; it is left empty");
        count = 0;
    }
    Initialize();
    // Without an adapter only a reset to zero items goes through.
    if (!adapter_ && count > 0) {
        Log::Error("ScrollList " + name() + " has no adapter: call SetAdapter before filling it");
        return;
    }
    // Read after Initialize, whose listeners may already have filled the list.
    int previous = layout_.count();
    StopAll();
    layout_.Reset(params_, count, adapter_);
    if (!dragging_) {
        scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
    }
    LayOutContent();
    RebaseDrag();
    rebindAll_ = true;
    UpdateViews();
    Fire(itemsRefreshedEvent_, previous, count);
}

void ScrollList::Refresh() {
    rebindAll_ = true;
    UpdateViews();
}

bool ScrollList::CheckItemIndex(int itemIndex) const {
    if (itemIndex >= 0 && itemIndex < layout_.count()) {
        return true;
    }
    Log::Error("ScrollList " + name() + ": item " + std::to_string(itemIndex) +
               " is out of range, the list has " + std::to_string(layout_.count()) + " items");
    assert(false && "ScrollList item index out of range");
    return false;
}

// With an item's middle at 1050 and a viewport of 400, placing it at (0.5, 0.5) gives 1050 - 200 =
// 850. The clamp means items near the ends may not reach the asked point.
float ScrollList::PlacementOf(int itemIndex, float viewportPoint, float itemPoint) const {
    float at = layout_.ItemPoint(itemIndex, itemPoint) - viewportPoint * viewportLength();
    return std::clamp(at, 0.0f, maxScroll());
}

void ScrollList::ScrollTo(int itemIndex, float viewportPoint, float itemPoint) {
    if (!CheckItemIndex(itemIndex)) {
        return;
    }
    StopAll();
    MoveTo(PlacementOf(itemIndex, viewportPoint, itemPoint));
    RebaseDrag();
}

bool ScrollList::SmoothScrollTo(int itemIndex, float duration, float viewportPoint, float itemPoint,
                                std::function<bool(float)> onProgress, std::function<void()> onDone,
                                bool overrideCurrent) {
    if (!CheckItemIndex(itemIndex) || (smooth_ && !overrideCurrent)) {
        return false;
    }
    StopAll();
    // The finger would fight the move; the next drag takes over from it instead.
    dragging_ = false;
    // The target is worked out once, here, so a later viewport resize does not move it. The new
    // generation number lets a running callback tell this move from the one it belongs to.
    smooth_.emplace(++smoothGeneration_, scroll_, PlacementOf(itemIndex, viewportPoint, itemPoint),
                    duration, std::move(onProgress), std::move(onDone));
    // Takes its step now instead of waiting for the next LateUpdate.
    if (duration <= 0) {
        AdvanceSmoothScroll(0);
    }
    return true;
}

void ScrollList::SetNormalizedPosition(float position) {
    StopAll();
    // The scale is reversed: with a maximum of 600, position 0.25 becomes scroll 450.
    MoveTo((1 - std::clamp(position, 0.0f, 1.0f)) * maxScroll());
    RebaseDrag();
}

float ScrollList::normalizedPosition() const {
    float max = maxScroll();
    return max > 0 ? 1 - scroll_ / max : 1;
}

void ScrollList::StopMovement() {
    StopAll();
    // A list stretched past an end is put back at once, unless a finger is holding it there.
    if (!dragging_) {
        MoveTo(std::clamp(scroll_, 0.0f, maxScroll()));
    }
}

void ScrollList::StopAll() {
    velocity_ = 0;
    smooth_.reset();
    CancelSnap();
}

void ScrollList::CancelSnap() {
    if (motion_.StopSnap()) {
        Fire(snappingCancelledEvent_);
    }
}

ScrollViewHolder* ScrollList::GetViewsHolderClosestToViewportPoint(Canvas* canvas,
                                                                   RectTransform* canvasRect,
                                                                   Vector2 viewportPoint,
                                                                   float itemPoint,
                                                                   float& distance) const {
    distance = std::numeric_limits<float>::max();
    bool horizontal = params_.orientation == ScrollListParams::Orientation::HORIZONTAL;
    // The viewport point becomes a position along the content, the same scale that ItemPoint uses.
    float target = scroll_ + (horizontal ? viewportPoint.x : viewportPoint.y) * viewportLength();
    ScrollViewHolder* closest = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (ScrollViewHolder* holder : visible_) {
        float away = std::abs(layout_.ItemPoint(holder->itemIndex, itemPoint) - target);
        // On a tie the lower item index wins, since views are visited in item order.
        if (away < nearest) {
            nearest = away;
            closest = holder;
        }
    }
    if (!closest) {
        return nullptr;
    }
    if (!canvasRect && canvas) {
        canvasRect = dynamic_cast<RectTransform*>(&canvas->transform());
    }
    // Viewport units become canvas units through the ratio of the two world scales: at 1.5 against
    // 0.5, a distance of 20 becomes 60. A zero reference scale leaves the distance unconverted.
    float scale = 1;
    if (canvasRect && viewport()) {
        Vector3 own = viewport()->lossyScale();
        Vector3 reference = canvasRect->lossyScale();
        float referenceScale = horizontal ? reference.x : reference.y;
        if (referenceScale != 0) {
            scale = std::abs((horizontal ? own.x : own.y) / referenceScale);
        }
    }
    distance = nearest * scale;
    return closest;
}

ScrollViewHolder* ScrollList::GetItemViewsHolder(int visibleIndex) const {
    if (visibleIndex < 0 || visibleIndex >= visibleItemsCount()) {
        return nullptr;
    }
    return visible_[visibleIndex];
}

ScrollViewHolder* ScrollList::GetItemViewsHolderIfVisible(int itemIndex) const {
    if (visible_.empty()) {
        return nullptr;
    }
    // Bound views have no gaps, so subtraction finds the slot: with item 7 first, item 9 is at 2.
    // Items before the first give a negative slot and so null.
    return GetItemViewsHolder(itemIndex - visible_.front()->itemIndex);
}

void ScrollList::SetDragEnabled(bool enabled) {
    params_.dragEnabled = enabled;
    if (!enabled && dragging_) {
        EndDrag();
        velocity_ = 0;
    }
}

// Does not clamp, because drags and spring-back need to go past the ends; callers that place
// content clamp first.
void ScrollList::MoveTo(float scroll) {
    EnsureContent();
    scroll_ = scroll;
    if (params_.orientation == ScrollListParams::Orientation::HORIZONTAL) {
        content_->SetAnchoredPosition({-scroll_, 0});
    } else {
        content_->SetAnchoredPosition({0, scroll_});
    }
    UpdateViews();
}

// Binding runs adapter code that may scroll or refresh the list. Such a nested call only marks the
// views dirty, and the outer call makes another pass, so the vectors are not changed in the middle
// of a loop.
void ScrollList::UpdateViews() {
    if (updatingViews_) {
        viewsDirty_ = true;
        return;
    }
    updatingViews_ = true;
    do {
        viewsDirty_ = false;
        bool rebind = rebindAll_;
        rebindAll_ = false;
        // The items in the viewport and one beyond each side.
        int first = 0;
        // With no items or no adapter this range is empty, and every view becomes spare.
        int last = -1;
        if (adapter_ && layout_.count() > 0) {
            // With items of 100 and no gaps, scroll 250 and a viewport of 400: item 2 is the first
            // to end at or after 250, so the range starts at 1. Item 7 is the first to start at or
            // after 650, which already makes it the one beyond.
            first = std::max(0, layout_.FirstPointAtOrAfter(scroll_, 1) - 1);
            last = std::min(layout_.count() - 1,
                            layout_.FirstPointAtOrAfter(scroll_ + viewportLength(), 0));
        }
        scratch_.clear();
        for (ScrollViewHolder* holder : visible_) {
            bool keep = holder->itemIndex >= first && holder->itemIndex <= last;
            (keep ? scratch_ : spare_).push_back(holder);
        }
        visible_.clear();
        // Kept views are still in item order, so one cursor is enough to match them to the
        // indices.
        size_t kept = 0;
        for (int index = first; index <= last && !viewsDirty_; ++index) {
            ScrollViewHolder* holder = nullptr;
            if (kept < scratch_.size() && scratch_[kept]->itemIndex == index) {
                holder = scratch_[kept++];
                // Without a rebind, a view that stays is left untouched, so scrolling costs only
                // the items that enter.
                if (rebind) {
                    Bind(*holder, index);
                }
            } else if ((holder = TakeSpareView(index))) {
                Bind(*holder, index);
            } else {
                // Stopping here rather than skipping the item keeps the bound views free of gaps.
                break;
            }
            visible_.push_back(holder);
        }
        // Views not reached by a pass that stopped early turn spare, and are bound afresh when
        // taken again.
        spare_.insert(spare_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(kept),
                      scratch_.end());
    } while (viewsDirty_);
    // Left until the passes are over, so a view reused straight away is not switched off and on.
    for (ScrollViewHolder* holder : spare_) {
        if (holder->root->activeSelf()) {
            holder->root->SetActive(false);
        }
    }
    updatingViews_ = false;
}

// Takes from the back, where this pass has put the views that just left and are still active. The
// adapter is asked for a new one only when no spare remains.
ScrollViewHolder* ScrollList::TakeSpareView(int itemIndex) {
    if (!spare_.empty()) {
        ScrollViewHolder* holder = spare_.back();
        spare_.pop_back();
        if (!holder->root->activeSelf()) {
            holder->root->SetActive(true);
        }
        return holder;
    }
    std::unique_ptr<ScrollViewHolder> made(adapter_->CreateViewHolder(itemIndex));
    RectTransform* rect =
        made && made->root ? dynamic_cast<RectTransform*>(&made->root->transform()) : nullptr;
    if (!rect) {
        Log::Error("ScrollList " + name() +
                   ": the adapter made no view with a RectTransform for item " +
                   std::to_string(itemIndex));
        return nullptr;
    }
    if (made->root->parent() != content_->gameObject()) {
        made->root->SetParent(content_->gameObject());
    }
    Anchor(*rect);
    // The holders live on the heap, so the plain pointers in the other vectors stay valid as this
    // one grows.
    ownedViews_.push_back(std::move(made));
    return ownedViews_.back().get();
}

void ScrollList::Anchor(RectTransform& view) const {
    if (params_.orientation == ScrollListParams::Orientation::HORIZONTAL) {
        view.SetAnchorMin({0, 0});
        view.SetAnchorMax({0, 1});
        view.SetSizeDelta({view.sizeDelta().x, 0});
    } else {
        view.SetAnchorMin({0, 1});
        view.SetAnchorMax({1, 1});
        view.SetSizeDelta({0, view.sizeDelta().y});
    }
}

// The index is set before the adapter is called, so the adapter can read which item to show. The
// cast relies on TakeSpareView having refused views without a RectTransform.
void ScrollList::Bind(ScrollViewHolder& holder, int itemIndex) {
    holder.itemIndex = itemIndex;
    auto& rect = static_cast<RectTransform&>(holder.root->transform());
    float size = layout_.ItemSize(itemIndex);
    float start = layout_.ItemStart(itemIndex);
    Vector2 pivot = rect.pivot();
    if (params_.orientation == ScrollListParams::Orientation::HORIZONTAL) {
        // Resizing re-places every descendant element, so an unchanged size is skipped.
        if (rect.sizeDelta().x != size) {
            rect.SetSizeDelta({size, 0});
        }
        // The position is that of the view's own pivot: start 300, size 100 and pivot 0.5 give
        // 350.
        rect.SetAnchoredPosition({start + pivot.x * size, 0});
    } else {
        if (rect.sizeDelta().y != size) {
            rect.SetSizeDelta({0, size});
        }
        // Down is negative and pivot y counts from the bottom, so the same numbers give -300 - 50
        // = -350.
        rect.SetAnchoredPosition({0, -start - (1 - pivot.y) * size});
    }
    adapter_->UpdateViewHolder(holder);
}

float ScrollList::PointerAlongAxis(Vector2 screenPoint) const {
    RectTransform* rect = viewport();
    if (!rect) {
        return 0;
    }
    Vector3 local = rect->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return params_.orientation == ScrollListParams::Orientation::HORIZONTAL ? local.x : -local.y;
}

// A press halts coasting only; a timed move or a snap goes on until a drag begins.
void ScrollList::OnPointerDown(PointerEventData& /*event*/) {
    if (params_.dragEnabled && !dragging_) {
        velocity_ = 0;
    }
}

// One pointer drags at a time: a second one is turned away here and ignored by the later handlers.
void ScrollList::OnBeginDrag(PointerEventData& event) {
    if (!params_.dragEnabled || dragging_ || !initialized_) {
        return;
    }
    StopAll();
    dragging_ = true;
    drag_.Begin(event.pointerId, PointerAlongAxis(event.position), scroll_, maxScroll(),
                viewportLength());
}

void ScrollList::OnDrag(PointerEventData& event) {
    if (!dragging_ || !drag_.Follows(event.pointerId)) {
        return;
    }
    float length = viewportLength();
    MoveTo(drag_.Follow(PointerAlongAxis(event.position), maxScroll(length), length));
}

void ScrollList::OnEndDrag(PointerEventData& event) {
    if (dragging_ && drag_.Follows(event.pointerId)) {
        EndDrag();
    }
}

void ScrollList::EndDrag() {
    dragging_ = false;
    if (!params_.inertia) {
        velocity_ = 0;
    }
    motion_.Release();
}

void ScrollList::RebaseDrag() {
    if (dragging_) {
        drag_.Rebase(scroll_, maxScroll(), viewportLength());
    }
}

void ScrollList::LateUpdate() {
    if (!initialized_) {
        return;
    }
    // A resized viewport can show more or fewer items even though nothing scrolled.
    if (float length = viewportLength(); length != laidOutLength_) {
        laidOutLength_ = length;
        UpdateViews();
    }
    float deltaTime = Time::unscaledDeltaTime();
    if (deltaTime <= 0) {
        return;
    }
    // OnDrag has already moved the content, so only the speed for the release is measured here.
    if (dragging_) {
        drag_.MeasureVelocity(scroll_, deltaTime, velocity_);
    } else if (smooth_) {
        AdvanceSmoothScroll(deltaTime);
    } else if (motion_.isSnapping()) {
        AdvanceSnap(deltaTime);
    } else {
        Coast(deltaTime);
    }
}

void ScrollList::AdvanceSmoothScroll(float deltaTime) {
    SmoothScroll& move = *smooth_;
    float progress = move.Advance(deltaTime);
    // Copied out first, since MoveTo and the callback can reset or replace smooth_ and leave move
    // dangling.
    unsigned generation = move.generation();
    std::function<bool(float)> onProgress = move.onProgress();
    MoveTo(move.PositionAt(progress));
    // The callbacks may stop this move, start another or destroy the list.
    Ref<Component> self(this);
    auto current = [&] { return self && smooth_ && smooth_->generation() == generation; };
    // Answering false drops onDone too, even on the last step. If the callback started another
    // move, the generation differs and that move is left alone.
    if (onProgress && !onProgress(progress)) {
        if (current()) {
            smooth_.reset();
        }
        return;
    }
    if (progress >= 1 && current()) {
        // The move is cleared before onDone runs, so the callback finds the list idle and can
        // start a new one.
        std::function<void()> onDone = smooth_->TakeOnDone();
        smooth_.reset();
        if (onDone) {
            onDone();
        }
    }
}

void ScrollList::Coast(float deltaTime) {
    float next = motion_.Coast(scroll_, maxScroll(), velocity_, deltaTime);
    // A resting list skips the view update.
    if (next != scroll_) {
        MoveTo(next);
    }
    if (motion_.ReadyToSnap(scroll_, maxScroll(), velocity_)) {
        StartSnap();
    }
}

void ScrollList::StartSnap() {
    int nearest = layout_.NearestItem(scroll_ + params_.snapViewportPoint * viewportLength(),
                                      params_.snapItemPoint);
    if (nearest < 0) {
        motion_.StopSnap();
        return;
    }
    // The speed is cleared as well, or coasting would resume with it once the snap ends.
    motion_.StartSnap(PlacementOf(nearest, params_.snapViewportPoint, params_.snapItemPoint));
    velocity_ = 0;
}

void ScrollList::AdvanceSnap(float deltaTime) {
    bool arrived = false;
    MoveTo(motion_.SnapStep(scroll_, deltaTime, arrived));
    if (arrived) {
        // Stopped before the event, so a listener that jumps elsewhere does not also cause a
        // cancelled event.
        motion_.StopSnap();
        Fire(snappingEndedEvent_);
    }
}

// The reference sits on the stack and outlives the list, so it can be tested between listeners
// after one of them destroys the list.
template <class... Args>
void ScrollList::Fire(ListenerList<Args...>& event, Args... args) {
    Ref<Component> self(this);
    event.Invoke([&self] { return static_cast<bool>(self); }, args...);
}

}  // namespace engine
