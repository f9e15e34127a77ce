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

namespace {

// How quickly the speed measured while dragging follows the finger, per second.
constexpr float kVelocityFollowRate = 10;
// Slower than this, in viewport units a second, the list is at rest.
constexpr float kStopSpeed = 1;
// A released list settles on an item once it is slower than this.
constexpr float kSnapTakeOverSpeed = 200;
// Closer than this to where it is going, a spring-back or a settling move has arrived.
constexpr float kRestDistance = 0.5f;
// How hard the ends resist a drag past them: the farther, the less the content follows.
constexpr float kStretchResistance = 0.55f;

float Stretch(float overshoot, float length) {
    if (length <= 0) {
        return 0;
    }
    return (1 - 1 / (overshoot * kStretchResistance / length + 1)) * length;
}

// The stretch never reaches a whole viewport, so a shown overshoot is kept below that.
float Unstretch(float shown, float length) {
    if (length <= 0) {
        return 0;
    }
    shown = std::min(shown, length * 0.99f);
    return shown / (length - shown) * length / kStretchResistance;
}

// A critically damped spring toward the target that arrives in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float pull = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * pull) * decay;
    float next = target + (change + pull) * decay;
    // Springing back never shoots past the end it returns to.
    if ((target - current > 0) == (next > target)) {
        next = target;
        velocity = 0;
    }
    return next;
}

float Ease(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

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
    dragging_ = false;
    velocity_ = 0;
    smooth_.reset();
    snap_ = Snap::NONE;
}

void ScrollList::Initialize() {
    if (initialized_) {
        return;
    }
    EnsureContent();
    initialized_ = true;
    laidOutLength_ = viewportLength();
    Fire(initializedEvent_);
}

void ScrollList::EnsureContent() {
    if (content_) {
        return;
    }
    GameObject* object = GameObject::Create<RectTransform>("Content", gameObject());
    content_ = static_cast<RectTransform*>(&object->transform());
    LayOutContent();
}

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
    if (!content_) {
        return;
    }
    if (turned) {
        for (const auto& view : ownedViews_) {
            if (auto* rect = dynamic_cast<RectTransform*>(&view->root->transform())) {
                Anchor(*rect);
            }
        }
    }
    if (!params_.dragEnabled && dragging_) {
        EndDrag();
        velocity_ = 0;
    }
    layout_.Reset(params_, layout_.count(), adapter_);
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

float ScrollList::maxScroll() const {
    return std::max(0.0f, layout_.contentLength() - viewportLength());
}

void ScrollList::ResetItems(int count) {
    if (count < 0) {
        Log::Error("ScrollList " + name() + " cannot hold " + std::to_string(count) +
                   " items; it is left empty");
        count = 0;
    }
    Initialize();
    if (!adapter_ && count > 0) {
        Log::Error("ScrollList " + name() + " has no adapter: call SetAdapter before filling it");
        return;
    }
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
    smooth_ = SmoothMove{
        ++smoothGeneration_,      scroll_, PlacementOf(itemIndex, viewportPoint, itemPoint),
        std::max(0.0f, duration), 0,       std::move(onProgress),
        std::move(onDone)};
    if (duration <= 0) {
        AdvanceSmoothMove(0);
    }
    return true;
}

void ScrollList::SetNormalizedPosition(float position) {
    StopAll();
    MoveTo((1 - std::clamp(position, 0.0f, 1.0f)) * maxScroll());
    RebaseDrag();
}

float ScrollList::normalizedPosition() const {
    float max = maxScroll();
    return max > 0 ? 1 - scroll_ / max : 1;
}

void ScrollList::StopMovement() {
    StopAll();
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
    bool moving = snap_ == Snap::MOVING;
    snap_ = Snap::NONE;
    if (moving) {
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
    float target = scroll_ + (horizontal ? viewportPoint.x : viewportPoint.y) * viewportLength();
    ScrollViewHolder* closest = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (ScrollViewHolder* holder : visible_) {
        float away = std::abs(layout_.ItemPoint(holder->itemIndex, itemPoint) - target);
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
    return GetItemViewsHolder(itemIndex - visible_.front()->itemIndex);
}

void ScrollList::SetDragEnabled(bool enabled) {
    params_.dragEnabled = enabled;
    if (!enabled && dragging_) {
        EndDrag();
        velocity_ = 0;
    }
}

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
        int last = -1;
        if (adapter_ && layout_.count() > 0) {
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
        size_t kept = 0;
        for (int index = first; index <= last && !viewsDirty_; ++index) {
            ScrollViewHolder* holder = nullptr;
            if (kept < scratch_.size() && scratch_[kept]->itemIndex == index) {
                holder = scratch_[kept++];
                if (rebind) {
                    Bind(*holder, index);
                }
            } else if ((holder = TakeSpareView(index))) {
                Bind(*holder, index);
            } else {
                break;
            }
            visible_.push_back(holder);
        }
        spare_.insert(spare_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(kept),
                      scratch_.end());
    } while (viewsDirty_);
    for (ScrollViewHolder* holder : spare_) {
        if (holder->root->activeSelf()) {
            holder->root->SetActive(false);
        }
    }
    updatingViews_ = false;
}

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

void ScrollList::Bind(ScrollViewHolder& holder, int itemIndex) {
    holder.itemIndex = itemIndex;
    auto& rect = static_cast<RectTransform&>(holder.root->transform());
    float size = layout_.ItemSize(itemIndex);
    float start = layout_.ItemStart(itemIndex);
    Vector2 pivot = rect.pivot();
    if (params_.orientation == ScrollListParams::Orientation::HORIZONTAL) {
        if (rect.sizeDelta().x != size) {
            rect.SetSizeDelta({size, 0});
        }
        rect.SetAnchoredPosition({start + pivot.x * size, 0});
    } else {
        if (rect.sizeDelta().y != size) {
            rect.SetSizeDelta({0, size});
        }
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

float ScrollList::Stretched(float scroll) const {
    float max = maxScroll();
    if (scroll >= 0 && scroll <= max) {
        return scroll;
    }
    if (!params_.elastic) {
        return std::clamp(scroll, 0.0f, max);
    }
    float length = viewportLength();
    return scroll < 0 ? -Stretch(-scroll, length) : max + Stretch(scroll - max, length);
}

float ScrollList::Unstretched(float scroll) const {
    float max = maxScroll();
    if (scroll >= 0 && scroll <= max) {
        return scroll;
    }
    float length = viewportLength();
    return scroll < 0 ? -Unstretch(-scroll, length) : max + Unstretch(scroll - max, length);
}

void ScrollList::OnPointerDown(PointerEventData& /*event*/) {
    if (params_.dragEnabled && !dragging_) {
        velocity_ = 0;
    }
}

void ScrollList::OnBeginDrag(PointerEventData& event) {
    if (!params_.dragEnabled || dragging_ || !initialized_) {
        return;
    }
    StopAll();
    dragging_ = true;
    dragPointer_ = event.pointerId;
    dragLastPointer_ = PointerAlongAxis(event.position);
    lastFrameScroll_ = scroll_;
    RebaseDrag();
}

void ScrollList::OnDrag(PointerEventData& event) {
    if (!dragging_ || event.pointerId != dragPointer_) {
        return;
    }
    dragLastPointer_ = PointerAlongAxis(event.position);
    MoveTo(Stretched(dragStartScroll_ - (dragLastPointer_ - dragStartPointer_)));
}

void ScrollList::OnEndDrag(PointerEventData& event) {
    if (dragging_ && event.pointerId == dragPointer_) {
        EndDrag();
    }
}

void ScrollList::EndDrag() {
    dragging_ = false;
    if (!params_.inertia) {
        velocity_ = 0;
    }
    if (params_.snapping) {
        snap_ = Snap::WAITING;
    }
}

void ScrollList::RebaseDrag() {
    if (dragging_) {
        dragStartPointer_ = dragLastPointer_;
        dragStartScroll_ = Unstretched(scroll_);
    }
}

void ScrollList::LateUpdate() {
    if (!initialized_) {
        return;
    }
    if (float length = viewportLength(); length != laidOutLength_) {
        laidOutLength_ = length;
        UpdateViews();
    }
    float deltaTime = Time::unscaledDeltaTime();
    if (deltaTime <= 0) {
        return;
    }
    if (dragging_) {
        float frameVelocity = (scroll_ - lastFrameScroll_) / deltaTime;
        velocity_ += (frameVelocity - velocity_) * std::min(1.0f, deltaTime * kVelocityFollowRate);
        lastFrameScroll_ = scroll_;
    } else if (smooth_) {
        AdvanceSmoothMove(deltaTime);
    } else if (snap_ == Snap::MOVING) {
        AdvanceSnap(deltaTime);
    } else {
        Settle(deltaTime);
        bool inRange = scroll_ >= 0 && scroll_ <= maxScroll();
        if (snap_ == Snap::WAITING && inRange && std::abs(velocity_) < kSnapTakeOverSpeed) {
            StartSnap();
        }
    }
}

void ScrollList::AdvanceSmoothMove(float deltaTime) {
    SmoothMove& move = *smooth_;
    move.elapsed += deltaTime;
    float t = move.duration > 0 ? std::min(1.0f, move.elapsed / move.duration) : 1;
    unsigned generation = move.generation;
    std::function<bool(float)> onProgress = move.onProgress;
    MoveTo(move.from + (move.to - move.from) * Ease(t));
    // The callbacks may stop this move, start another or destroy the list.
    Ref<Component> self(this);
    auto current = [&] { return self && smooth_ && smooth_->generation == generation; };
    if (onProgress && !onProgress(t)) {
        if (current()) {
            smooth_.reset();
        }
        return;
    }
    if (t >= 1 && current()) {
        std::function<void()> onDone = std::move(smooth_->onDone);
        smooth_.reset();
        if (onDone) {
            onDone();
        }
    }
}

void ScrollList::Settle(float deltaTime) {
    float max = maxScroll();
    float end = std::clamp(scroll_, 0.0f, max);
    float next = scroll_;
    if (scroll_ != end) {
        if (params_.elastic) {
            next = SmoothDamp(scroll_, end, velocity_, params_.elasticity, deltaTime);
            if (std::abs(next - end) < kRestDistance) {
                next = end;
                velocity_ = 0;
            }
        } else {
            next = end;
            velocity_ = 0;
        }
    } else if (velocity_ != 0 && params_.inertia) {
        velocity_ *= std::pow(std::clamp(params_.decelerationRate, 0.0f, 1.0f), deltaTime);
        if (std::abs(velocity_) < kStopSpeed) {
            velocity_ = 0;
        }
        next = scroll_ + velocity_ * deltaTime;
        if (!params_.elastic && (next < 0 || next > max)) {
            next = std::clamp(next, 0.0f, max);
            velocity_ = 0;
        }
    } else {
        velocity_ = 0;
    }
    if (next != scroll_) {
        MoveTo(next);
    }
}

void ScrollList::StartSnap() {
    int nearest = layout_.NearestItem(scroll_ + params_.snapViewportPoint * viewportLength(),
                                      params_.snapItemPoint);
    snap_ = nearest < 0 ? Snap::NONE : Snap::MOVING;
    if (nearest >= 0) {
        snapTarget_ = PlacementOf(nearest, params_.snapViewportPoint, params_.snapItemPoint);
        velocity_ = 0;
    }
}

void ScrollList::AdvanceSnap(float deltaTime) {
    float remaining = snapTarget_ - scroll_;
    float share = params_.snapSpeed > 0 ? std::min(1.0f, params_.snapSpeed * deltaTime) : 1;
    float step = remaining * share;
    if (std::abs(remaining - step) < kRestDistance) {
        MoveTo(snapTarget_);
        snap_ = Snap::NONE;
        Fire(snappingEndedEvent_);
        return;
    }
    MoveTo(scroll_ + step);
}

template <class... Args>
void ScrollList::Fire(ListenerList<Args...>& event, Args... args) {
    Ref<Component> self(this);
    event.Invoke([&self] { return static_cast<bool>(self); }, args...);
}

}  // namespace engine
