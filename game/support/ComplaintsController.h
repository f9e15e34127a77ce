#pragma once
// The request list's taps: a tap on a row opens its conversation, a tap on its close image
// closes the request, a tap on a closed request's delete image deletes it. A drag that starts
// after the press makes the lift open nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/EventHandlers.h"
#include "game/support/ComplaintStatusView.h"
#include "game/support/ComplaintsAdapter.h"
#include "protocol/ComplaintView.h"

namespace game {

// Lives on the list's viewport, beside the list.
class ComplaintsController : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IBeginDragHandler {
public:
    // Set with the popup.
    engine::Ref<ComplaintsAdapter> adapter;
    std::vector<ComplaintStatusView> statusViews;
    // Set by the popup: what a tap on a row, on its close image and on its delete image does.
    std::function<void(const protocol::ComplaintView&)> openComplaint;
    std::function<void(int32_t)> closeComplaint;
    std::function<void(int32_t)> deleteComplaint;

    bool clickArmed = false;

    void SetComplaints(std::vector<protocol::ComplaintView> complaints);

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;
    void OnBeginDrag(engine::PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static engine::Routine WaitAndFill(engine::Ref<ComplaintsController> self);
    static engine::Routine WaitAndSetStatusViews(engine::Ref<ComplaintsController> self);
    bool ListReady() const;
    // Fills the list at once when it is ready, else as soon as it is.
    void TryFill();
    void HandleTap(engine::Vector2 screenPos);

    // The requests waiting for the list to be ready.
    std::optional<std::vector<protocol::ComplaintView>> pending_;
    engine::RoutineHandle fillRoutine_;
};

}  // namespace game
