/*
 * Fills a chat item with one message and then sizes it in a routine. SetMessage sets the texts and
 * the sprite, anchors every part to the side the message belongs to and starts SizeItself. That
 * measures the text a frame later, sizes the bubble and the item a frame after that, then sets
 * sized and broadcasts. A new SetMessage or OnDespawn stops a sizing still under way.
 */
#include "game/support/SupportDialogItemScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/platform/Localization.h"
#include "game/core/Messenger.h"
#include "game/events/SupportEvents.h"
#include "game/support/ComplaintDate.h"

namespace game {

namespace {

using engine::Vector2;

// Also puts the position back to zero, so an offset has to be set after this call, as SetMessage
// does for the text and the date.
void Anchor(engine::RectTransform& rect, Vector2 point) {
    rect.SetAnchorMin(point);
    rect.SetAnchorMax(point);
    rect.SetPivot(point);
    rect.SetAnchoredPosition({0, 0});
}

}  // namespace

// The cast is unchecked: the template has to give this object a RectTransform.
engine::RectTransform& SupportDialogItemScript::Item() const {
    return static_cast<engine::RectTransform&>(transform());
}

float SupportDialogItemScript::ParentWidth() const {
    auto* parent = dynamic_cast<engine::RectTransform*>(Item().parent());
    return parent ? parent->rect().width : 0;
}

void SupportDialogItemScript::SetMessage(const protocol::ComplaintMessageView& messageView,
                                         std::shared_ptr<engine::Sprite> backgroundSprite) {
    engine::RectTransform* bubbleRect = bubble.Get();
    engine::RectTransform* infoRect = infoRow.Get();
    engine::Text* message = messageText.Get();
    // Without these three parts there is nothing to size: no routine starts and no size message
    // follows.
    if (!bubbleRect || !infoRect || !message) {
        return;
    }
    if (engine::Image* image = background.Get()) {
        image->SetSprite(std::move(backgroundSprite));
    }
    if (engine::Text* date = dateText.Get()) {
        date->SetText(ComplaintDate::Format(messageView.date));
    }
    auto& messageRect = static_cast<engine::RectTransform&>(message->transform());
    Anchor(messageRect, {0.5f, 0.5f});
    message->SetText(messageView.text);
    // An item used before may still have wrapping on; it stays off until SizeItself has compared
    // the text's width with the cap.
    message->SetWrap(false);

    // The parent's own messages keep to the right, the support team's to the left; the text
    // keeps its margin on the side the bubble points to.
    const float side = messageView.my ? 1.0f : 0.0f;
    Anchor(*bubbleRect, {side, 0});
    Anchor(Item(), {side, 1});
    Anchor(*infoRect, {side, 1});
    message->SetAlignment(messageView.my ? engine::TextAnchor::MIDDLE_RIGHT
                                         : engine::TextAnchor::MIDDLE_LEFT);
    // The bubble is 50 wider than its text, 25 on each side; a shift of 20 leaves 45 on the side
    // it points to and 5 on the other.
    messageRect.SetAnchoredPosition({messageView.my ? -kTextMargin / 2 : kTextMargin / 2, 0});
    const engine::TextAnchor alignment =
        messageView.my ? engine::TextAnchor::MIDDLE_RIGHT : engine::TextAnchor::MIDDLE_LEFT;
    float authorWidth = 0;
    if (engine::Text* author = authorText.Get()) {
        auto& authorRect = static_cast<engine::RectTransform&>(author->transform());
        Anchor(authorRect, {side, 0.5f});
        author->SetAlignment(alignment);
        author->SetText(engine::Localization::Get(messageView.my ? "my_complaint_message"
                                                                 : "admin_complaint_message"));
        authorWidth = std::ceil(author->preferredWidth());
        authorRect.SetSizeDelta({authorWidth, authorRect.sizeDelta().y});
    }
    // The date follows the author, away from the bubble's side.
    if (engine::Text* date = dateText.Get()) {
        auto& dateRect = static_cast<engine::RectTransform&>(date->transform());
        Anchor(dateRect, {side, 0.5f});
        // An author 130 wide puts the date 150 from the side; without an author label only the gap
        // of 20 remains.
        const float offset = authorWidth + kInfoGap;
        dateRect.SetAnchoredPosition({messageView.my ? -offset : offset, 0});
        date->SetAlignment(alignment);
    }
    // A sizing left from an earlier message would otherwise go on beside the new one and broadcast
    // as well.
    sized = false;
    StopRoutine(sizing_);
    sizing_ = StartRoutine(SizeItself(engine::Ref<SupportDialogItemScript>(this)));
}

engine::Routine SupportDialogItemScript::SizeItself(engine::Ref<SupportDialogItemScript> self) {
    co_await engine::NextFrame{};
    if (!self || !self->messageText || !self->bubble || !self->infoRow) {
        co_return;
    }
    engine::Text* message = self->messageText.Get();
    auto& messageRect = static_cast<engine::RectTransform&>(message->transform());
    // A parent 1000 wide caps the text at 600. With no parent the width is 0, and the cap stays at
    // 1 instead of going negative.
    const float cap = std::max(1.0f, self->ParentWidth() - kSideRoom);
    const float natural = std::ceil(message->preferredWidth());
    // Only a text wider than the cap wraps: the glyphs of another pixel size could otherwise
    // wrap a line that fits.
    message->SetWrap(natural > cap);
    const float width = std::min(natural, cap);
    // Wrapped lines are counted a little narrower than they are drawn, for the same reason:
    // the bubble may come out a line taller, never a line short.
    messageRect.SetSizeDelta({natural > cap ? width * kWrapMeasure : width, 0});
    // Read while the narrower measuring width is set, 576 for a cap of 600; the next line puts the
    // drawing width back.
    const float height = std::ceil(message->preferredHeight());
    messageRect.SetSizeDelta({width, height});
    // Only the text's height for now; padding and the info row are added after the next frame.
    self->Item().SetSizeDelta({self->Item().sizeDelta().x, height});

    co_await engine::NextFrame{};
    if (!self || !self->bubble || !self->infoRow) {
        co_return;
    }
    // A text of 300 by 80 gets a bubble of 350 by 90, and with an info row 40 high the item
    // becomes 350 by 130.
    const Vector2 bubbleSize{width + kBubblePadding.x, height + kBubblePadding.y};
    self->bubble->SetSizeDelta(bubbleSize);
    self->Item().SetSizeDelta({bubbleSize.x, bubbleSize.y + self->infoRow->rect().height});
    // Set before the broadcast, so a listener that reads it finds this item finished.
    self->sized = true;
    self->sizing_ = {};
    Messenger<>::Broadcast(SUPPORT_DIALOG_ITEMS_EVENTS::DIALOG_IATEM_SIZE_UPDATED);
}

void SupportDialogItemScript::OnDespawn() {
    // Stopped first, so that no late step gives the emptied item a size or broadcasts for it.
    // Anchors and alignment need no reset, since SetMessage sets them for every message.
    StopRoutine(sizing_);
    sizing_ = {};
    sized = false;
    for (engine::Text* text : {messageText.Get(), authorText.Get(), dateText.Get()}) {
        if (text) {
            text->SetText("");
        }
    }
    if (engine::Image* image = background.Get()) {
        image->SetSprite(nullptr);
    }
    if (engine::Text* message = messageText.Get()) {
        static_cast<engine::RectTransform&>(message->transform()).SetSizeDelta({0, 0});
    }
    if (engine::RectTransform* rect = bubble.Get()) {
        rect->SetSizeDelta({0, 0});
    }
    Item().SetSizeDelta({0, 0});
}

}  // namespace game
