/*
 * Supplies a recycling scroll list with rows for support requests. Awake hands the parameters and
 * this adapter to the ScrollList on the same object; CreateViewHolder then builds a row and looks
 * up its parts, and UpdateViewHolder fills it for the item index stored in the holder. Requests
 * and status views are plain data set from outside, and setting them redraws nothing by itself.
 * Lookups by index return null when out of range, and the row code copes with that.
 */
#include "game/support/ComplaintsAdapter.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/support/ComplaintDate.h"
#include "game/ui/TextFit.h"

namespace game {

namespace {

constexpr int kClosedStatus = 2;
constexpr uint32_t kPlainIdColor = 0x78909CFF;

// Gives null for a missing parent or too few children, so a template with fewer parts yields empty
// references in the holder instead of a bad access.
engine::GameObject* ChildAt(engine::GameObject* parent, size_t index) {
    if (!parent || parent->children().size() <= index) {
        return nullptr;
    }
    return parent->children()[index].get();
}

template <class T>
T* ChildComponent(engine::GameObject* root, size_t index) {
    engine::GameObject* child = ChildAt(root, index);
    return child ? child->GetComponent<T>() : nullptr;
}

void Show(engine::Graphic* graphic, bool shown) {
    if (graphic) {
        graphic->gameObject()->SetActive(shown);
    }
}

}  // namespace

// Parameters must be filled in before this runs, because they are passed to the list here, ahead
// of the adapter.
void ComplaintsAdapter::Awake() {
    list_ = GetComponent<engine::ScrollList>();
    engine::ScrollList* scrollList = list_.Get();
    if (!scrollList) {
        engine::Log::Error("ComplaintsAdapter needs a ScrollList on " + gameObject()->name());
        return;
    }
    scrollList->SetParams(Parameters);
    scrollList->SetAdapter(this);
}

// Detaches the adapter so that the list does not go on holding a pointer to a destroyed object.
void ComplaintsAdapter::OnDestroy() {
    if (engine::ScrollList* scrollList = list_.Get()) {
        scrollList->SetAdapter(nullptr);
    }
}

// Replaces the data only. The caller must also give the list its new item count, as
// ComplaintsController::TryFill does with ResetItems. Pointers obtained earlier from
// GetComplaintByItemIndex no longer hold after this.
void ComplaintsAdapter::SetComplaints(std::vector<protocol::ComplaintView> list) {
    complaints = std::move(list);
}

void ComplaintsAdapter::SetStatusViews(std::vector<ComplaintStatusView> statusImgs) {
    statusViews = std::move(statusImgs);
}

const protocol::ComplaintView* ComplaintsAdapter::GetComplaintByItemIndex(int itemIndex) const {
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= complaints.size()) {
        return nullptr;
    }
    return &complaints[static_cast<size_t>(itemIndex)];
}

// Status 0 uses entry 0, and 1 and 2 share entry 1; -1 or 3 gives null. So does a known status
// while statusViews is still empty or too short.
const ComplaintStatusView* ComplaintsAdapter::GetComplaintStatusView(int itemIndex) const {
    const protocol::ComplaintView* complaint = GetComplaintByItemIndex(itemIndex);
    if (!complaint || complaint->status < 0 || complaint->status > kClosedStatus) {
        return nullptr;
    }
    const size_t entry = complaint->status == 0 ? 0 : 1;
    return entry < statusViews.size() ? &statusViews[entry] : nullptr;
}

engine::ScrollViewHolder* ComplaintsAdapter::CreateViewHolder(int itemIndex) {
    engine::ScrollList* scrollList = list_.Get();
    if (!Parameters.itemTemplate || !scrollList || !scrollList->content()) {
        engine::Log::Error("The request list has no row template to show item " +
                           std::to_string(itemIndex));
        return nullptr;
    }
    engine::GameObject* root = Parameters.itemTemplate(*scrollList->content()->gameObject());
    if (!root) {
        return nullptr;
    }
    auto holder = std::make_unique<ComplaintsViewHolder>();
    holder->root = root;
    // Parts are found by position, so the template's child order is a contract: status image,
    // title, close image, id, date, delete image. Reordering the children there means changing
    // these indexes too.
    holder->statusImage = ChildComponent<engine::Image>(root, 0);
    holder->titleText = ChildComponent<engine::Text>(root, 1);
    holder->closeImage = ChildComponent<engine::Image>(root, 2);
    holder->idText = ChildComponent<engine::Text>(root, 3);
    holder->dateText = ChildComponent<engine::Text>(root, 4);
    holder->deleteImage = ChildComponent<engine::Image>(root, 5);
    holder->soundUI = root->GetComponent<SoundUI>();
    // The list interface takes a raw pointer, so ownership leaves this function with it.
    return holder.release();
}

// The holder must be a ComplaintsViewHolder, as CreateViewHolder makes, with itemIndex already
// set. As a row may have shown another request before, each part is written for both outcomes, for
// instance hiding the status image when there is no view for it.
void ComplaintsAdapter::UpdateViewHolder(engine::ScrollViewHolder& holder) {
    auto& view = static_cast<ComplaintsViewHolder&>(holder);
    const protocol::ComplaintView* complaint = GetComplaintByItemIndex(view.itemIndex);
    if (!complaint || !view.root) {
        return;
    }
    // Rows are recycled: the names follow the request shown, for scripts to tap by.
    const std::string id = std::to_string(complaint->compId);
    view.root->SetName("SupportRow:" + id);
    const ComplaintStatusView* status = GetComplaintStatusView(view.itemIndex);
    if (engine::Image* image = view.statusImage.Get()) {
        image->SetSprite(status ? status->img : nullptr);
        Show(image, status && status->img);
    }
    if (engine::Text* text = view.dateText.Get()) {
        text->SetText(ComplaintDate::Format(complaint->time));
    }
    if (engine::Text* text = view.idText.Get()) {
        text->SetText("#" + id);
        text->SetColor(status ? status->color : engine::Color::FromRgba(kPlainIdColor));
    }
    if (engine::Text* text = view.titleText.Get()) {
        // The same size is passed as both largest and smallest, which leaves the title no range to
        // shrink in.
        TextFit::Fit(*text, complaint->topic, Parameters.titleFontSize, Parameters.titleFontSize);
    }
    // Exactly one of the two images applies to a request: delete for status 2, close for the
    // others.
    const bool closed = complaint->status == kClosedStatus;
    if (engine::Image* image = view.closeImage.Get()) {
        image->gameObject()->SetName("SupportClose:" + id);
        Show(image, !closed);
    }
    if (engine::Image* image = view.deleteImage.Get()) {
        image->gameObject()->SetName("SupportDelete:" + id);
        Show(image, closed);
    }
}

}  // namespace game
