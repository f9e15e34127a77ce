#pragma once
// The parent's support requests, open and closed, as the server lists them.

#include <vector>

#include "engine/platform/JsonMapper.h"
#include "protocol/ComplaintView.h"

namespace protocol {

struct BugReportView {
    std::vector<ComplaintView> openedComplaints;
    std::vector<ComplaintView> closedComplaints;
    bool canCreateComplaint = false;
};

JSON_RECORD(BugReportView, openedComplaints, closedComplaints, canCreateComplaint);

}  // namespace protocol
