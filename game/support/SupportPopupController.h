#pragma once
// The parents' support popup: their requests on two tabs, open and closed, the new-request
// form and the conversation of a request. The server keeps everything: the whole list is asked
// for every time the popup shows and after every change, and only what it returns is shown.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/popups/BasePopupController.h"
#include "game/support/ComplaintMessagesController.h"
#include "game/support/ComplaintsController.h"
#include "game/support/SendComplaintScript.h"
#include "game/ui/AbstractText.h"
#include "game/ui/DifferentContextButton.h"
#include "protocol/BugReportView.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/ComplaintView.h"
#include "protocol/EnumInfo.h"

namespace game {

class SupportPopupController : public BasePopupController {
public:
    GAME_NESTED_ENUM(SupportPopupController, SUPPORT_STRATEGY, OPEN_COMPLAINTS = 0,
                     CLOSE_COMPLAINTS = 1, SEND_COMPLAINTS = 2, COMPLAINT_MESSAGES = 3,
                     NO_COMPLAINTS = 4);

    // The submit button's names in its two contexts, for scripts to tap by.
    static constexpr const char* kNewRequestName = "SupportNew";
    static constexpr const char* kSubmitName = "SupportSubmit";

    // Set with the popup.
    engine::Ref<engine::GameObject> complaintsPanel;
    engine::Ref<ComplaintsController> complaintsController;
    engine::Ref<engine::GameObject> sendComplaintPanel;
    engine::Ref<SendComplaintScript> sendComplaintScript;
    engine::Ref<engine::GameObject> messagesPanel;
    engine::Ref<ComplaintMessagesController> complaintMessagesController;
    engine::Ref<engine::GameObject> noComplaintsText;
    // Shown with the form and the conversation: back to the selected tab.
    engine::Ref<engine::Button> backButton;
    // The selected tab's look stays with openComplaintsButton: the two trade places instead.
    engine::Ref<engine::Button> openComplaintsButton;
    engine::Ref<engine::Button> closeComplaintsButton;
    engine::Ref<DifferentContextButton> submitButton;

    std::optional<protocol::BugReportView> bugReport;
    bool openComplaintsButtonClicked = true;
    bool closeComplaintsButtonClicked = false;
    bool firstInit = true;
    bool closeComplaintsFirstToShow = false;
    SUPPORT_STRATEGY strategy = SUPPORT_STRATEGY::NO_COMPLAINTS;

    void OpenComplaints();
    void CloseComplaints();
    void OpenSendComplaint();
    void ComplaintMesseges(const protocol::ComplaintView& complaint);
    void CloseComplaint(int32_t copmId);
    void DeleteClosedComplaint(int32_t compId);
    void AddComplaint(const std::string& topic, const std::string& text);
    // Back from the form or the conversation to the selected tab.
    void BackToList();
    void ChangeContext(SUPPORT_STRATEGY shown, bool switchOpenCloseButtons,
                       const std::optional<protocol::ComplaintView>& complaint = std::nullopt);
    void SwitchPanel(SUPPORT_STRATEGY shown);

    void OnBugReport(const std::optional<protocol::BugReportView>& report);
    void OnComplaintAdded(const bool& added);
    void OnComplaintClosed(const bool& closed);
    void OnComplaintDeleted(const bool& deleted);
    void OnComplaintDetail(const std::optional<protocol::ComplaintDetailView>& detail);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Shows the tab; selecting it first, with the buttons swapped, when it was not selected.
    void SelectTab(SUPPORT_STRATEGY tab);
    void ShowTab(SUPPORT_STRATEGY tab, bool swap);
    void SwapTabButtons();
    void BindTabButtons();
    void Bind(engine::Button* button, void (SupportPopupController::*action)(), int& listener);
    static AbstractText* LabelOf(engine::Button* button);

    int openListener_ = 0;
    int closeListener_ = 0;
    // Shown while the server was unreachable: closed on the next frame, the no-internet popup
    // in its place.
    bool closeWhenShown_ = false;
};

}  // namespace game
