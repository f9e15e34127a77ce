/*
 * Keeps a column of pooled message bubbles in step with the stored conversation. New details and
 * newly added answers both change complaintDetail first, then give every bubble back and build the
 * column again, after which UpdateContent places it. The bubbles' size reports come in through
 * Messenger and cause a further layout once enough have arrived. A sent answer is not shown by
 * AddAnswer itself; its bubble appears when the ADD_NEW_ANSWER event delivers the message.
 */
#include "game/support/ComplaintMessagesController.h"

#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/SupportEvents.h"
#include "game/net/SupportBuffer.h"
#include "game/support/NoInternetGuard.h"
#include "game/support/SupportText.h"
#include "game/ui/TextFit.h"

namespace game {

namespace {

constexpr int kClosedStatus = 2;

}  // namespace

void ComplaintMessagesController::Awake() {
    if (engine::InputField* field = answerField.Get()) {
        field->SetCharacterLimit(kAnswerLimit);
    }
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(
        SUPPORT_DIALOG_ITEMS_EVENTS::DIALOG_IATEM_SIZE_UPDATED,
        Messenger<>::Handler::Bind(this, &ComplaintMessagesController::OnItemSized), owner);
    using AnswerHandler = Messenger<std::optional<protocol::ComplaintMessageView>>::Handler;
    Messenger<std::optional<protocol::ComplaintMessageView>>::AddListener(
        protocol::SUPPORT_COMMAND::ADD_NEW_ANSWER,
        AnswerHandler::Bind(this, &ComplaintMessagesController::OnAnswerAdded), owner);
}

// Dropping complaintDetail makes OnAnswerAdded ignore answers until new details are set. The
// complaint itself is kept.
void ComplaintMessagesController::OnDisable() {
    ReturnItems();
    complaintDetail.reset();
    if (DialogScrollView* scroll = scrollView.Get()) {
        scroll->SetContentHeight(0);
        scroll->SetVerticalNormalizedPosition(0);
    }
}

void ComplaintMessagesController::SetComplaint(const protocol::ComplaintView& shown) {
    complaint = shown;
    if (engine::Text* title = titleText.Get()) {
        TextFit::Fit(*title, shown.topic, kTitleFontSize, kTitleMinFontSize);
    }
    if (engine::GameObject* row = answerRow.Get()) {
        row->SetActive(shown.status != kClosedStatus);
    }
}

void ComplaintMessagesController::SetComplaintDetailView(
    const protocol::ComplaintDetailView& detail) {
    complaintDetail = detail;
    ReturnItems();
    ShowMessages();
}

// The field is cleared only after the answer has been handed to SupportBuffer, so each early
// return leaves the typed text in place.
void ComplaintMessagesController::AddAnswer() {
    engine::InputField* field = answerField.Get();
    if (!field || !complaint) {
        return;
    }
    const std::string answer = SupportText::Trim(field->text());
    if (answer.empty()) {
        return;
    }
    if (!NoInternetGuard::ServerReachable()) {
        return;
    }
    SupportBuffer::AddNewAnswer(complaint->compId, answer);
    field->SetText("");
}

void ComplaintMessagesController::OnAnswerAdded(
    const std::optional<protocol::ComplaintMessageView>& message) {
    if (!message || !complaintDetail || !gameObject()->activeInHierarchy()) {
        return;
    }
    // The stored list is extended before the rebuild, because ShowMessages reads only from it.
    complaintDetail->messages.push_back(*message);
    ReturnItems();
    ShowMessages();
}

void ComplaintMessagesController::ShowMessages() {
    engine::ObjectPool* objectPool = pool.Get();
    engine::RectTransform* parent = content.Get();
    if (!objectPool || !parent || !complaintDetail) {
        return;
    }
    for (const protocol::ComplaintMessageView& message : complaintDetail->messages) {
        engine::GameObject* copy = objectPool->Spawn(itemTemplate, parent->gameObject());
        auto* item = copy ? copy->GetComponent<SupportDialogItemScript>() : nullptr;
        if (!item) {
            continue;
        }
        // Only copies that carry the script are recorded, so the size of items is also the number
        // of reports OnItemSized waits for.
        items.emplace_back(item);
        const size_t sprite = message.my ? 0 : 1;
        item->SetMessage(message, sprite < messagesImgs.size() ? messagesImgs[sprite] : nullptr);
    }
    UpdateContent();
}

// The event carries no sender, so reports are merely counted. With three bubbles the third report
// triggers the layout; further ones do nothing until ReturnItems sets the count back to zero.
void ComplaintMessagesController::OnItemSized() {
    ++sizeReports;
    if (sizeReports == static_cast<int>(items.size())) {
        UpdateContent();
    }
}

// y is the distance from the top of the content to the next bubble. Bubbles 100 and 60 high land
// at 20 and 144, leaving y at 228; the last spacing is then swapped for the bottom padding, giving
// a height of 224.
void ComplaintMessagesController::UpdateContent() {
    float y = kContentPadding;
    for (const engine::Ref<SupportDialogItemScript>& ref : items) {
        SupportDialogItemScript* item = ref.Get();
        if (!item) {
            continue;
        }
        auto& rect = static_cast<engine::RectTransform&>(item->transform());
        // A bubble anchored in the right half is inset leftwards, hence the negative offset.
        const float side = rect.anchorMin().x > 0.5f ? -kContentPadding : kContentPadding;
        rect.SetAnchoredPosition({side, -y});
        y += rect.rect().height + kItemSpacing;
    }
    if (DialogScrollView* scroll = scrollView.Get()) {
        scroll->SetContentHeight(y + kContentPadding - kItemSpacing);
        scroll->SetVerticalNormalizedPosition(0);
    }
}

// Bubbles already destroyed are skipped through their Ref. Clearing items and sizeReports together
// keeps the count in OnItemSized matched to the next set of bubbles.
void ComplaintMessagesController::ReturnItems() {
    engine::ObjectPool* objectPool = pool.Get();
    for (const engine::Ref<SupportDialogItemScript>& ref : items) {
        if (SupportDialogItemScript* item = ref.Get(); item && objectPool) {
            objectPool->Despawn(item->gameObject());
        }
    }
    items.clear();
    sizeReports = 0;
}

}  // namespace game
