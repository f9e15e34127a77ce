#pragma once
// Fills the request list's rows from the requests the server listed last.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListAdapter.h"
#include "game/support/ComplaintStatusView.h"
#include "game/support/ComplaintsParams.h"
#include "game/support/ComplaintsViewHolder.h"
#include "protocol/ComplaintView.h"

namespace game {

// Lives on the list's object, which the builder creates inactive so that the parameters are in
// place before the list wakes.
class ComplaintsAdapter : public engine::Component, public engine::ScrollListAdapter {
public:
    ComplaintsParams Parameters;
    std::vector<protocol::ComplaintView> complaints;
    // Entry 0 for status 0, entry 1 for statuses 1 and 2.
    std::vector<ComplaintStatusView> statusViews;

    void SetComplaints(std::vector<protocol::ComplaintView> list);
    void SetStatusViews(std::vector<ComplaintStatusView> statusImgs);
    // Null outside the list.
    const protocol::ComplaintView* GetComplaintByItemIndex(int itemIndex) const;
    // Null for a status the list has no view for.
    const ComplaintStatusView* GetComplaintStatusView(int itemIndex) const;
    engine::ScrollList* List() const { return list_.Get(); }

    engine::ScrollViewHolder* CreateViewHolder(int itemIndex) override;
    void UpdateViewHolder(engine::ScrollViewHolder& holder) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ScrollList> list_;
};

}  // namespace game
