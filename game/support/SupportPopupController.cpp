/*
 * Runs the support popup: a showing asks the server for the list, and OnBugReport stores the
 * answer and picks the tab. Tab choices go through SelectTab, ShowTab and ChangeContext, which
 * sets up the submit button and lets SwitchPanel choose the panel. Adding, closing or deleting a
 * request sends a command, and a successful answer asks for the list again. The two clicked flags
 * hold the selected tab; the places, labels, names and listeners of the tab buttons must change in
 * step with them.
 */
#include "game/support/SupportPopupController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/net/SupportBuffer.h"
#include "game/popups/PopupManagerLight.h"
#include "game/support/NoInternetGuard.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* found = object.Get()) {
        found->SetActive(shown);
    }
}

}  // namespace

void SupportPopupController::Awake() {
    // This shows the empty-list text, which the next line hides again: until an answer comes,
    // nobody can tell whether there are requests.
    SwitchPanel(SUPPORT_STRATEGY::NO_COMPLAINTS);
    Show(noComplaintsText, false);
    if (DifferentContextButton* submit = submitButton.Get()) {
        submit->gameObject()->SetActive(false);
    }
    BindTabButtons();
    // The callbacks below keep this reference and test it at each call, since the popup may be
    // gone by then.
    const engine::Ref<SupportPopupController> self(this);
    if (ComplaintsController* complaints = complaintsController.Get()) {
        complaints->openComplaint = [self](const protocol::ComplaintView& complaint) {
            if (self) {
                self->ComplaintMesseges(complaint);
            }
        };
        complaints->closeComplaint = [self](int32_t compId) {
            if (self) {
                self->CloseComplaint(compId);
            }
        };
        complaints->deleteComplaint = [self](int32_t compId) {
            if (self) {
                self->DeleteClosedComplaint(compId);
            }
        };
    }
    if (SendComplaintScript* form = sendComplaintScript.Get()) {
        form->addComplaint = [self](const std::string& topic, const std::string& text) {
            if (self) {
                self->AddComplaint(topic, text);
            }
        };
    }
    if (engine::Button* back = backButton.Get()) {
        back->AddClickListener([self] {
            if (self) {
                self->BackToList();
            }
        });
    }
    // Bound here rather than on the first frame: the answer to the first showing's request
    // may come before it.
    engine::GameObject* owner = gameObject();
    using ReportHandler = Messenger<std::optional<protocol::BugReportView>>::Handler;
    Messenger<std::optional<protocol::BugReportView>>::AddListener(
        protocol::SUPPORT_COMMAND::GET_BUGREPORT,
        ReportHandler::Bind(this, &SupportPopupController::OnBugReport), owner);
    // This answer and the next two carry a bool: true makes the handler ask for the list again,
    // false is only logged.
    Messenger<bool>::AddListener(
        protocol::SUPPORT_COMMAND::ADD_NEW_COMPLAINT,
        Messenger<bool>::Handler::Bind(this, &SupportPopupController::OnComplaintAdded), owner);
    Messenger<bool>::AddListener(
        protocol::SUPPORT_COMMAND::CLOSE_COMPLAINT,
        Messenger<bool>::Handler::Bind(this, &SupportPopupController::OnComplaintClosed), owner);
    Messenger<bool>::AddListener(
        protocol::SUPPORT_COMMAND::DELETE_COMPLAINT,
        Messenger<bool>::Handler::Bind(this, &SupportPopupController::OnComplaintDeleted), owner);
    using DetailHandler = Messenger<std::optional<protocol::ComplaintDetailView>>::Handler;
    Messenger<std::optional<protocol::ComplaintDetailView>>::AddListener(
        protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
        DetailHandler::Bind(this, &SupportPopupController::OnComplaintDetail), owner);
}

void SupportPopupController::OnEnable() {
    // The popup queue creates the popup shown and hides it at once; that is no showing.
    if (firstInit) {
        return;
    }
    if (!NoInternetGuard::ServerReachable()) {
        // Update does the closing on the next frame, and no list is asked for in this showing.
        closeWhenShown_ = true;
        return;
    }
    SupportBuffer::GetBugReport();
}

void SupportPopupController::Update() {
    if (closeWhenShown_) {
        // Cleared before closing, so that one failed showing closes the popup once.
        closeWhenShown_ = false;
        ClosePopup();
    }
}

void SupportPopupController::OnDisable() {
    // Ends the hiding that belongs to creation. With firstInit cleared, the next OnEnable counts
    // as a real showing and asks for the list.
    if (firstInit) {
        firstInit = false;
        return;
    }
    closeWhenShown_ = false;
    // Remembered before the flags are reset, because the buttons need a swap only if the closed
    // tab was selected.
    const bool closedTabSelected = closeComplaintsButtonClicked;
    openComplaintsButtonClicked = true;
    closeComplaintsButtonClicked = false;
    closeComplaintsFirstToShow = false;
    // The buttons go back to their first places even when no list has come yet.
    if (closedTabSelected) {
        SwapTabButtons();
    }
    // Has to follow the reset of the flags, which decide what each button does.
    BindTabButtons();
    if (bugReport) {
        // Leaves the form or a conversation for the open tab, filled from the last list, so that
        // the next showing starts there. No swap is asked for, as the buttons are back in place
        // already.
        ShowTab(SUPPORT_STRATEGY::OPEN_COMPLAINTS, false);
    }
}

void SupportPopupController::OpenComplaints() {
    SelectTab(SUPPORT_STRATEGY::OPEN_COMPLAINTS);
}

void SupportPopupController::CloseComplaints() {
    SelectTab(SUPPORT_STRATEGY::CLOSE_COMPLAINTS);
}

// With the open tab selected, choosing the closed one flips both flags and asks for a swap;
// choosing it again only shows its list once more. The flags change before ShowTab, because the
// buttons are bound by them.
void SupportPopupController::SelectTab(SUPPORT_STRATEGY tab) {
    const bool open = tab == SUPPORT_STRATEGY::OPEN_COMPLAINTS;
    const bool selected = open ? openComplaintsButtonClicked : closeComplaintsButtonClicked;
    if (!selected) {
        openComplaintsButtonClicked = open;
        closeComplaintsButtonClicked = !open;
    }
    ShowTab(tab, !selected);
}

void SupportPopupController::BackToList() {
    // The form and the conversation leave the flags alone, so these still tell which tab to return
    // to.
    ShowTab(closeComplaintsButtonClicked ? SUPPORT_STRATEGY::CLOSE_COMPLAINTS
                                         : SUPPORT_STRATEGY::OPEN_COMPLAINTS,
            false);
}

void SupportPopupController::OpenSendComplaint() {
    ChangeContext(SUPPORT_STRATEGY::SEND_COMPLAINTS, false);
}

void SupportPopupController::ComplaintMesseges(const protocol::ComplaintView& complaint) {
    if (!NoInternetGuard::ServerReachable()) {
        return;
    }
    // Only asks for the conversation; its panel opens in OnComplaintDetail when the answer
    // arrives. Until then the current panel stays.
    SupportBuffer::GetComplaintDetail(complaint.compId);
    if (ComplaintMessagesController* messages = complaintMessagesController.Get()) {
        messages->SetComplaint(complaint);
    }
}

void SupportPopupController::CloseComplaint(int32_t copmId) {
    if (!NoInternetGuard::ServerReachable()) {
        return;
    }
    SupportBuffer::CloseComplaint(copmId);
    // The list asked for after the change will open on the open tab.
    closeComplaintsFirstToShow = false;
}

void SupportPopupController::DeleteClosedComplaint(int32_t compId) {
    if (!NoInternetGuard::ServerReachable()) {
        return;
    }
    SupportBuffer::DeleteClosedComplaint(compId);
    // Makes the next list open on the closed tab, so that deleting several requests in a row
    // doesn't lead away from it.
    closeComplaintsFirstToShow = true;
}

void SupportPopupController::AddComplaint(const std::string& topic, const std::string& text) {
    // No connection check here: the form makes one just before it calls this.
    SupportBuffer::AddNewComplaint(topic, text);
    closeComplaintsFirstToShow = false;
}

void SupportPopupController::ShowTab(SUPPORT_STRATEGY tab, bool swap) {
    ChangeContext(tab, swap);
}

// Sets up the submit button and the panel for what is to be shown. The complaint matters only for
// COMPLAINT_MESSAGES; the swap flag only for the two tabs, where the clicked flags must already
// hold the new choice.
void SupportPopupController::ChangeContext(
    SUPPORT_STRATEGY shown, bool switchOpenCloseButtons,
    const std::optional<protocol::ComplaintView>& complaint) {
    DifferentContextButton* submit = submitButton.Get();
    switch (shown) {
        case SUPPORT_STRATEGY::OPEN_COMPLAINTS:
        case SUPPORT_STRATEGY::CLOSE_COMPLAINTS: {
            if (switchOpenCloseButtons) {
                SwapTabButtons();
                BindTabButtons();
            }
            if (submit) {
                // Active only while it gets its name, action and label; the end of this case
                // decides whether it stays visible.
                submit->gameObject()->SetActive(true);
                submit->gameObject()->SetName(kNewRequestName);
                submit->ChangeContext(
                    [self = engine::Ref<SupportPopupController>(this)] {
                        if (self) {
                            self->OpenSendComplaint();
                        }
                    },
                    engine::Localization::Get("supp_create_request_button"));
            }
            std::vector<protocol::ComplaintView> list;
            if (bugReport) {
                // A copy, since the list is moved into the controller below while bugReport must
                // keep its own for later tab changes.
                list = shown == SUPPORT_STRATEGY::OPEN_COMPLAINTS ? bugReport->openedComplaints
                                                                  : bugReport->closedComplaints;
            }
            // Keeps the tab even when its list is empty and the NO_COMPLAINTS panel is shown in
            // its place.
            strategy = shown;
            if (list.empty()) {
                SwitchPanel(SUPPORT_STRATEGY::NO_COMPLAINTS);
            } else {
                SwitchPanel(shown);
                if (ComplaintsController* complaints = complaintsController.Get()) {
                    complaints->SetComplaints(std::move(list));
                }
            }
            if (submit) {
                // Hidden before the first list has come, and whenever the server allows no new
                // request.
                submit->gameObject()->SetActive(bugReport && bugReport->canCreateComplaint);
            }
            return;
        }
        case SUPPORT_STRATEGY::SEND_COMPLAINTS:
            if (submit) {
                submit->gameObject()->SetActive(true);
                submit->gameObject()->SetName(kSubmitName);
                submit->ChangeContext(
                    [script = sendComplaintScript] {
                        if (script) {
                            script->SendComplaint();
                        }
                    },
                    engine::Localization::Get("supp_submit_button"));
            }
            SwitchPanel(shown);
            return;
        case SUPPORT_STRATEGY::COMPLAINT_MESSAGES:
            // Switches no panel itself: the request goes out here and the answer opens the
            // conversation. Without a complaint nothing happens.
            if (complaint) {
                ComplaintMesseges(*complaint);
            }
            return;
        case SUPPORT_STRATEGY::NO_COMPLAINTS:
            SwitchPanel(shown);
            return;
    }
}

// Shows one of four things and hides the other three; both tabs share the list panel. The submit
// button isn't handled here, so callers that need it changed do so themselves.
void SupportPopupController::SwitchPanel(SUPPORT_STRATEGY shown) {
    const bool list =
        shown == SUPPORT_STRATEGY::OPEN_COMPLAINTS || shown == SUPPORT_STRATEGY::CLOSE_COMPLAINTS;
    const bool form = shown == SUPPORT_STRATEGY::SEND_COMPLAINTS;
    const bool messages = shown == SUPPORT_STRATEGY::COMPLAINT_MESSAGES;
    Show(complaintsPanel, list);
    Show(sendComplaintPanel, form);
    Show(messagesPanel, messages);
    Show(noComplaintsText, shown == SUPPORT_STRATEGY::NO_COMPLAINTS);
    if (engine::Button* back = backButton.Get()) {
        back->gameObject()->SetActive(form || messages);
    }
}

// Trades the places, phrase keys and object names of the two tab buttons. A second call undoes the
// first, so it has to run once for each change of the selected tab. When either button is missing,
// nothing is traded.
void SupportPopupController::SwapTabButtons() {
    engine::Button* open = openComplaintsButton.Get();
    engine::Button* close = closeComplaintsButton.Get();
    if (!open || !close) {
        return;
    }
    auto& openRect = static_cast<engine::RectTransform&>(open->transform());
    auto& closeRect = static_cast<engine::RectTransform&>(close->transform());
    const engine::Vector2 openPosition = openRect.anchoredPosition();
    openRect.SetAnchoredPosition(closeRect.anchoredPosition());
    closeRect.SetAnchoredPosition(openPosition);
    AbstractText* openLabel = LabelOf(open);
    AbstractText* closeLabel = LabelOf(close);
    if (openLabel && closeLabel) {
        // Copied before the first label takes the other's key. Keys are traded rather than shown
        // texts, so phraseName keeps matching what each label says.
        const std::string openKey = openLabel->phraseName;
        openLabel->SetLocalizedText(closeLabel->phraseName);
        closeLabel->SetLocalizedText(openKey);
    }
    // Scripts tap a place by its name: the name goes with the place and its label.
    std::string openName = open->gameObject()->name();
    open->gameObject()->SetName(close->gameObject()->name());
    close->gameObject()->SetName(std::move(openName));
}

// After a swap openComplaintsButton stands in the closed tab's place, so it has to open that tab.
// In both states it leads to the selected tab and closeComplaintsButton to the other one. Call
// this after the flags have changed.
void SupportPopupController::BindTabButtons() {
    const bool openSelected = openComplaintsButtonClicked;
    Bind(openComplaintsButton.Get(),
         openSelected ? &SupportPopupController::OpenComplaints
                      : &SupportPopupController::CloseComplaints,
         openListener_);
    Bind(closeComplaintsButton.Get(),
         openSelected ? &SupportPopupController::CloseComplaints
                      : &SupportPopupController::OpenComplaints,
         closeListener_);
}

void SupportPopupController::Bind(engine::Button* button, void (SupportPopupController::*action)(),
                                  int& listener) {
    if (!button) {
        return;
    }
    // 0 means no listener has been added yet. Without the removal, each rebinding would add one
    // more action to the same click. The new id goes back through the reference for the next call.
    if (listener != 0) {
        button->RemoveClickListener(listener);
    }
    listener = button->AddClickListener([self = engine::Ref<SupportPopupController>(this), action] {
        if (self) {
            (self.Get()->*action)();
        }
    });
}

AbstractText* SupportPopupController::LabelOf(engine::Button* button) {
    return button->gameObject()->GetComponentInChildren<AbstractText>(true);
}

void SupportPopupController::OnBugReport(const std::optional<protocol::BugReportView>& report) {
    // An empty answer keeps the list and the panel as they are.
    if (!report) {
        return;
    }
    bugReport = *report;
    if (closeComplaintsFirstToShow) {
        // Used up by one list, so that later ones open on the open tab again. ShowTab changes
        // neither flags nor buttons, so this path counts on the closed tab being selected already.
        closeComplaintsFirstToShow = false;
        ShowTab(SUPPORT_STRATEGY::CLOSE_COMPLAINTS, false);
        return;
    }
    // If the closed tab was selected, this also swaps the buttons back.
    SelectTab(SUPPORT_STRATEGY::OPEN_COMPLAINTS);
}

void SupportPopupController::OnComplaintAdded(const bool& added) {
    if (!added) {
        engine::Log::Warning("Complaint cant add");
        return;
    }
    // The answer also leads from the form back to the open tab. After a failure the form stays
    // with its text, ready to be sent again.
    SupportBuffer::GetBugReport();
    if (PopupManagerLight::Instance) {
        PopupManagerLight::Instance->ShowPopup(protocol::PopupType::COMPLAINT_CREATED);
    }
}

void SupportPopupController::OnComplaintClosed(const bool& closed) {
    if (!closed) {
        engine::Log::Warning("Complaint cant close");
        return;
    }
    // CloseComplaint cleared closeComplaintsFirstToShow, so this list opens on the open tab.
    SupportBuffer::GetBugReport();
}

void SupportPopupController::OnComplaintDeleted(const bool& deleted) {
    if (!deleted) {
        engine::Log::Warning("Complaint cant delete");
        return;
    }
    SupportBuffer::GetBugReport();
}

void SupportPopupController::OnComplaintDetail(
    const std::optional<protocol::ComplaintDetailView>& detail) {
    // A conversation asked for before the popup was hidden stays unopened.
    if (!detail || !gameObject()->activeInHierarchy()) {
        return;
    }
    if (DifferentContextButton* submit = submitButton.Get()) {
        // SwitchPanel leaves this button alone, so it is hidden here; BackToList sets it up again
        // through ChangeContext.
        submit->gameObject()->SetActive(false);
    }
    SwitchPanel(SUPPORT_STRATEGY::COMPLAINT_MESSAGES);
    if (ComplaintMessagesController* messages = complaintMessagesController.Get()) {
        messages->SetComplaintDetailView(*detail);
    }
}

}  // namespace game
