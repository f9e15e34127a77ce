#pragma once
// A recycling scroll list on its viewport object: a content panel that moves under the
// viewport, and views for only the items in the viewport plus one on each side. A view that
// leaves is rebound to an item that comes in, so scrolling creates and destroys nothing and
// costs the same for ten items or a hundred thousand. The user drags it with the pointer; it
// keeps its speed, springs back at its ends and can settle on the nearest item. Put a RectMask
// on the viewport to clip the views to it.
//
// Positions along the axis are in the viewport's units. "Place item i at (o, p)" means: the
// point p of item i (0 = its start edge, 0.5 = its middle) lies at the fraction o of the
// viewport counted from its start (the left edge, or the top for vertical lists), as near as
// the ends of the content allow.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollListDrag.h"
#include "engine/ui/ScrollListLayout.h"
#include "engine/ui/ScrollListMotion.h"
#include "engine/ui/ScrollListParams.h"
#include "engine/ui/ScrollViewHolder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SmoothScroll.h"

namespace engine {

class Canvas;
class RectTransform;
class ScrollListAdapter;

class ScrollList : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // The adapter must outlive the list, or be taken away first with SetAdapter(nullptr).
    void SetAdapter(ScrollListAdapter* adapter) { adapter_ = adapter; }
    const ScrollListParams& params() const { return params_; }
    // Lays the items out again at once, keeping the scroll position as far as it still fits.
    void SetParams(const ScrollListParams& params);

    // Fired once, when the list is ready: on its first frame, or at the first reset before that.
    ListenerList<>& initializedEvent() { return initializedEvent_; }
    // Fired by every reset with the previous and the new item count.
    ListenerList<int, int>& itemsRefreshedEvent() { return itemsRefreshedEvent_; }
    // A settling move reached its item, or stopped before it: a drag, a jump, a placement or a
    // reset. Disabling the list stops every movement without a word.
    ListenerList<>& snappingEndedEvent() { return snappingEndedEvent_; }
    ListenerList<>& snappingCancelledEvent() { return snappingCancelledEvent_; }

    bool initialized() const { return initialized_; }
    int itemsCount() const { return layout_.count(); }
    // The first filling of the list: every view is bound anew, movement stops, and the start
    // edge stays where it was as far as the new content allows.
    void ResetItems(int count);
    // The same reset for a changed item count.
    void SetItemsCount(int count) { ResetItems(count); }
    // Binds every view again to the item it shows.
    void Refresh();

    // Places item i at (o, p) at once; stops any movement.
    void ScrollTo(int itemIndex, float viewportPoint, float itemPoint);
    // Moves to the same place over the duration. The progress callback hears the share of the
    // way done (0..1] each frame and ends the move where it is by answering false; onDone runs
    // only when the move arrives. A move under way stays, and the answer is false, unless
    // overrideCurrent replaces it.
    bool SmoothScrollTo(int itemIndex, float duration, float viewportPoint, float itemPoint,
                        std::function<bool(float)> onProgress = nullptr,
                        std::function<void()> onDone = nullptr, bool overrideCurrent = false);
    bool isSmoothScrolling() const { return smooth_.has_value(); }
    // 1 is the start of the content, 0 its end; stops any movement.
    void SetNormalizedPosition(float position);
    float normalizedPosition() const;
    // Ends a drag's inertia, a spring-back, a smooth move and a settling move.
    void StopMovement();

    // The view whose point itemPoint lies nearest the viewport point, with the distance in the
    // canvas rectangle's units (the canvas's own rectangle when canvasRect is null, the
    // viewport's units without either). The viewport point is a pair of fractions of the
    // viewport counted from its start edge, of which the scroll axis's one counts: (0.5, 0.5)
    // is the middle. Null, with the largest float, when the list has no views.
    ScrollViewHolder* GetViewsHolderClosestToViewportPoint(Canvas* canvas,
                                                           RectTransform* canvasRect,
                                                           Vector2 viewportPoint, float itemPoint,
                                                           float& distance) const;
    // The views the list keeps, in item order: those in the viewport and one beyond each side.
    int visibleItemsCount() const { return static_cast<int>(visible_.size()); }
    // Null outside 0..visibleItemsCount() - 1.
    ScrollViewHolder* GetItemViewsHolder(int visibleIndex) const;
    ScrollViewHolder* GetItemViewsHolderIfVisible(int itemIndex) const;

    bool dragEnabled() const { return params_.dragEnabled; }
    // Switching it off ends a drag under way as if released with no speed.
    void SetDragEnabled(bool enabled);
    bool isDragging() const { return dragging_; }
    // Along the axis, in the direction of the end of the content, viewport units a second.
    float velocity() const { return velocity_; }

    RectTransform* viewport() const;
    // Null until the list first wakes.
    RectTransform* content() const { return content_; }

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Initialize();
    void EnsureContent();
    void LayOutContent();
    float viewportLength() const;
    float maxScroll() const { return maxScroll(viewportLength()); }
    // For a drag's every move, which should measure the viewport only once.
    float maxScroll(float viewportLength) const;
    // Within the item range, with an error otherwise (and a failed assertion in debug builds).
    bool CheckItemIndex(int itemIndex) const;
    float PlacementOf(int itemIndex, float viewportPoint, float itemPoint) const;
    // The pointer's position along the axis, in viewport units, growing toward the content's end.
    float PointerAlongAxis(Vector2 screenPoint) const;

    void MoveTo(float scroll);
    void UpdateViews();
    void Bind(ScrollViewHolder& holder, int itemIndex);
    ScrollViewHolder* TakeSpareView(int itemIndex);
    void Anchor(RectTransform& view) const;

    void EndDrag();
    // A jump during a drag: the drag goes on from where the content now is.
    void RebaseDrag();
    void StopAll();
    void CancelSnap();
    void AdvanceSmoothScroll(float deltaTime);
    void Coast(float deltaTime);
    void StartSnap();
    void AdvanceSnap(float deltaTime);
    // Fires an event unless a listener destroyed the list.
    template <class... Args>
    void Fire(ListenerList<Args...>& event, Args... args);

    ScrollListAdapter* adapter_ = nullptr;
    ScrollListParams params_;
    ScrollListLayout layout_;
    RectTransform* content_ = nullptr;
    bool initialized_ = false;

    std::vector<std::unique_ptr<ScrollViewHolder>> ownedViews_;
    // Bound views by item index, with no gaps; spare views wait, inactive, for their next item.
    std::vector<ScrollViewHolder*> visible_;
    std::vector<ScrollViewHolder*> spare_;
    std::vector<ScrollViewHolder*> scratch_;
    bool updatingViews_ = false;
    bool viewsDirty_ = false;
    bool rebindAll_ = false;
    float laidOutLength_ = -1;

    // How far the content's start has moved past the viewport's start; beyond 0..maxScroll()
    // only while stretched at an end.
    float scroll_ = 0;
    // One speed for the whole movement: a drag measures it, and the release spends it.
    float velocity_ = 0;
    // At most one of these moves the content at a time: the finger, a timed placement, or the
    // motion of a released list.
    bool dragging_ = false;
    ScrollListDrag drag_{params_};
    std::optional<SmoothScroll> smooth_;
    unsigned smoothGeneration_ = 0;
    ScrollListMotion motion_{params_};

    ListenerList<> initializedEvent_;
    ListenerList<int, int> itemsRefreshedEvent_;
    ListenerList<> snappingEndedEvent_;
    ListenerList<> snappingCancelledEvent_;
};

}  // namespace engine
