/*
 * Feeds requests to the list once it is ready and turns presses on it into actions. New requests
 * wait in pending_ until TryFill can move them into the adapter and reset the list; while the list
 * is not ready, a routine checks again each frame. For taps, a press arms the click, a drag
 * disarms it, and a release that is still armed goes to HandleTap, which finds the row under the
 * point and calls the matching callback.
 */
#include "game/support/ComplaintsController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"

namespace game {

namespace {

constexpr int kClosedStatus = 2;

// An image hidden by the adapter is inactive and so never counts as hit, even when the point lies
// inside its rectangle.
bool Hits(engine::Graphic* graphic, engine::Vector2 screenPos) {
    if (!graphic || !graphic->gameObject()->activeInHierarchy()) {
        return false;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(&graphic->transform());
    return rect && rect->WorldRect().Contains(screenPos);
}

}  // namespace

void ComplaintsController::Start() {
    static_cast<void>(StartRoutine(WaitAndSetStatusViews(engine::Ref<ComplaintsController>(this))));
}

// Waits until the adapter has found its list, which happens in the adapter's Awake. The routine is
// static and holds a Ref, tested again after each frame, because the component may be destroyed
// during the wait.
engine::Routine ComplaintsController::WaitAndSetStatusViews(
    engine::Ref<ComplaintsController> self) {
    while (self && !(self->adapter && self->adapter->List())) {
        co_await engine::NextFrame{};
    }
    if (self) {
        self->adapter->SetStatusViews(self->statusViews);
    }
}

// Picks up requests that arrived while the component was disabled, or whose wait OnDisable
// stopped; pending_ survives both.
void ComplaintsController::OnEnable() {
    TryFill();
}

void ComplaintsController::OnDisable() {
    StopRoutine(fillRoutine_);
    // TryFill starts a wait only when this handle is empty, so a stale one would block the next
    // wait.
    fillRoutine_ = {};
    clickArmed = false;
}

bool ComplaintsController::ListReady() const {
    ComplaintsAdapter* list = adapter.Get();
    return list && list->List() && list->List()->initialized();
}

void ComplaintsController::SetComplaints(std::vector<protocol::ComplaintView> complaints) {
    // Requests still waiting are replaced, so only the latest set reaches the list.
    pending_ = std::move(complaints);
    TryFill();
}

void ComplaintsController::TryFill() {
    if (!pending_) {
        return;
    }
    if (!ListReady()) {
        if (!fillRoutine_ && isActiveAndEnabled()) {
            fillRoutine_ = StartRoutine(WaitAndFill(engine::Ref<ComplaintsController>(this)));
        }
        return;
    }
    ComplaintsAdapter* list = adapter.Get();
    // The count is taken before the vector is moved away, since ResetItems needs it afterwards.
    const int count = static_cast<int>(pending_->size());
    list->SetComplaints(std::move(*pending_));
    pending_.reset();
    list->List()->ResetItems(count);
    // An empty list has no item 0 to scroll to.
    if (count > 0) {
        list->List()->ScrollTo(0, 0.5f, 0);
    }
}

engine::Routine ComplaintsController::WaitAndFill(engine::Ref<ComplaintsController> self) {
    while (self && !self->ListReady()) {
        co_await engine::NextFrame{};
    }
    if (self) {
        // The handle is cleared first because this routine is about to end; a later TryFill can
        // then start a new wait.
        self->fillRoutine_ = {};
        self->TryFill();
    }
}

void ComplaintsController::OnPointerDown(engine::PointerEventData&) {
    clickArmed = true;
}

void ComplaintsController::OnBeginDrag(engine::PointerEventData&) {
    clickArmed = false;
}

void ComplaintsController::OnPointerUp(engine::PointerEventData& event) {
    if (!clickArmed) {
        return;
    }
    // Disarmed before the tap is handled, so one press leads to one action at most.
    clickArmed = false;
    HandleTap(event.position);
}

void ComplaintsController::HandleTap(engine::Vector2 screenPos) {
    ComplaintsAdapter* list = adapter.Get();
    engine::ScrollList* scrollList = list ? list->List() : nullptr;
    // Rows beyond the viewport's edges are kept but clipped away; they take no taps.
    if (!scrollList || !scrollList->viewport() ||
        !scrollList->viewport()->WorldRect().Contains(screenPos)) {
        return;
    }
    // i counts the rows the list currently holds, while row->itemIndex is the position among the
    // requests; the two differ once the list is scrolled.
    for (int i = 0; i < scrollList->visibleItemsCount(); ++i) {
        auto* row = static_cast<ComplaintsViewHolder*>(scrollList->GetItemViewsHolder(i));
        const protocol::ComplaintView* found =
            row ? list->GetComplaintByItemIndex(row->itemIndex) : nullptr;
        if (!found || !row->root || !row->root->activeInHierarchy()) {
            continue;
        }
        // A handler may refill the list; work on a copy.
        const protocol::ComplaintView complaint = *found;
        // The images are tested before the row, otherwise a tap on an image lying inside the row
        // would open the request. An open request reacts to its close image, one with status 2 to
        // its delete image. Each branch returns straight after its callback, as the rows may have
        // changed by then.
        const bool closed = complaint.status == kClosedStatus;
        auto* rowRect = dynamic_cast<engine::RectTransform*>(&row->root->transform());
        const bool inRow = rowRect && rowRect->WorldRect().Contains(screenPos);
        if (!closed && Hits(row->closeImage.Get(), screenPos)) {
            if (SoundUI* sound = row->soundUI.Get()) {
                sound->PlaySoundClick();
            }
            if (closeComplaint) {
                closeComplaint(complaint.compId);
            }
            return;
        }
        if (closed && Hits(row->deleteImage.Get(), screenPos)) {
            if (SoundUI* sound = row->soundUI.Get()) {
                sound->PlaySoundClick();
            }
            if (deleteComplaint) {
                deleteComplaint(complaint.compId);
            }
            return;
        }
        if (inRow) {
            if (SoundUI* sound = row->soundUI.Get()) {
                sound->PlaySoundClick();
            }
            if (openComplaint) {
                openComplaint(complaint);
            }
            return;
        }
    }
}

}  // namespace game
