/*
 * Plays a support request's conversation through the real popup: it is opened from the list,
 * filled by a broadcast detail reply, answered and left again. The bubbles measure themselves over
 * the following frames, so sizes and positions are checked only after those frames have run. An
 * answer goes out as a command, and its bubble appears when the reply is broadcast. Leaving hands
 * the bubbles back to a pool, from which the next conversation takes them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "game/app/SupportPopupBuilder.h"
#include "game/support/ComplaintMessagesController.h"
#include "game/support/SupportDialogItemScript.h"
#include "protocol/ComplaintDetailView.h"
#include "tests/game/support/SupportFixture.h"

namespace game {

namespace {

using protocol::ComplaintMessageView;
using protocol::PopupType;

class ComplaintMessagesControllerTest : public SupportFixture {
protected:
    void SetUp() override {
        SupportFixture::SetUp();
        ShowSupport();
    }
    // Opens the request's conversation and lets its bubbles size themselves.
    void Open(const protocol::ComplaintView& request, std::vector<ComplaintMessageView> messages) {
        // The row has to be listed and laid out before it can be tapped, and the tap has to come
        // before the detail reply that fills the conversation.
        Answer(Report({request}, {}));
        Tap("SupportRow:" + std::to_string(request.compId));
        Messenger<std::optional<protocol::ComplaintDetailView>>::Broadcast(
            protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
            std::optional(protocol::ComplaintDetailView{std::move(messages)}));
        Frames(3);
        // Drops the commands sent on the way here, so that a test finds in the record only what it
        // caused itself.
        TakeCommands();
    }
    ComplaintMessagesController& Messages() { return *Support().complaintMessagesController; }
    SupportDialogItemScript& Bubble(size_t index) { return *Messages().items.at(index); }
    static engine::Rect WorldRectOf(engine::Component& component) {
        return static_cast<engine::RectTransform&>(component.transform()).WorldRect();
    }
    engine::Rect Viewport() { return RectNamed("SupportDialog").WorldRect(); }
};

TEST_F(ComplaintMessagesControllerTest, TheConversationShowsTheTopicAndTheBubblesOnTheirSides) {
    Open(Request(4, "Colours vanish", 1),
         {{"Hello, the colours vanish", "2021-03-05T14:07:00", true},
          {"Which page?", "2021-03-05T15:00:00", false},
          {"The cat", "bad date", true}});
    EXPECT_TRUE(Active("SupportConversation"));
    EXPECT_FALSE(Active("SupportList"));
    EXPECT_FALSE(Active("SupportNew"));
    EXPECT_TRUE(Active("SupportAnswer"));
    EXPECT_EQ(Messages().titleText->text(), "Colours vanish");
    ASSERT_EQ(Messages().items.size(), 3U);
    // One report for each bubble: all three have measured themselves, so the geometry below is
    // final.
    EXPECT_EQ(Messages().sizeReports, 3);

    const engine::Rect view = Viewport();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SupportDialogItemScript& bubble = Bubble(i);
        EXPECT_TRUE(bubble.sized);
        const engine::Rect item = WorldRectOf(bubble);
        const bool mine = i != 1;
        // Own messages keep to the right half, the support team's to the left.
        if (mine) {
            EXPECT_GT(item.x, view.x + view.width / 2 - item.width);
            // The bubble's outer edge may stand off from the side of the view by up to a twentieth
            // of the view's width, which leaves room for margins.
            EXPECT_NEAR(item.x + item.width, view.x + view.width, view.width * 0.05f);
        } else {
            EXPECT_NEAR(item.x, view.x, view.width * 0.05f);
        }
        // Picture 0 belongs to the player's own messages and picture 1 to the support team's.
        EXPECT_EQ(bubble.background->sprite(), Messages().messagesImgs[mine ? 0 : 1]);
        EXPECT_EQ(bubble.authorText->text(), mine ? "You" : "Support");
        // More than the padding alone means that the text inside was measured and took up room.
        EXPECT_GT(bubble.bubble->rect().width, SupportDialogItemScript::kBubblePadding.x);
        EXPECT_GT(bubble.bubble->rect().height, SupportDialogItemScript::kBubblePadding.y);
    }
    // Oldest at the top, one under the other.
    EXPECT_GT(WorldRectOf(Bubble(0)).y,
              WorldRectOf(Bubble(1)).y + WorldRectOf(Bubble(1)).height - 1);
    // World y grows upwards and a rect's y is its lower edge, so the upper bubble's y must reach
    // the top of the one below it. One unit of overlap is tolerated for rounding.
    EXPECT_GT(WorldRectOf(Bubble(1)).y,
              WorldRectOf(Bubble(2)).y + WorldRectOf(Bubble(2)).height - 1);
    EXPECT_EQ(Bubble(0).dateText->text(), "14:07 05.03");
    // A date that cannot be read leaves its label empty; the message itself still gets its bubble.
    EXPECT_EQ(Bubble(2).dateText->text(), "");
}

TEST_F(ComplaintMessagesControllerTest, ALongMessageWrapsWithinTheConversation) {
    std::string longText;
    // Sixty times seven characters make 420, far more than one line holds, with spaces where the
    // text can break.
    for (int i = 0; i < 60; ++i) {
        longText += "colour ";
    }
    Open(Request(4, "t", 0), {{"short", "", false}, {longText, "", true}});
    // The widest a text may become: the width of the content less the room kept free at the side.
    const float room = Messages().content->rect().width - SupportDialogItemScript::kSideRoom;
    const auto& shortText =
        static_cast<engine::RectTransform&>(Bubble(0).messageText->transform()).rect();
    const auto& wrapped =
        static_cast<engine::RectTransform&>(Bubble(1).messageText->transform()).rect();
    EXPECT_LE(wrapped.width, room);
    // The short message is a single line, so this asks for more than two lines of wrapped text.
    EXPECT_GT(wrapped.height, 2 * shortText.height);
    // The bubble is fitted to its wrapped text and does not stretch to the full width available.
    EXPECT_EQ(Bubble(1).bubble->rect().width,
              wrapped.width + SupportDialogItemScript::kBubblePadding.x);
}

TEST_F(ComplaintMessagesControllerTest, ALongConversationShowsItsNewestMessageAtTheBottom) {
    std::vector<ComplaintMessageView> messages;
    // Fourteen bubbles are taller than the view, so the conversation has to scroll; the last one
    // has index 13.
    for (int i = 0; i < 14; ++i) {
        messages.push_back({"message " + std::to_string(i), "", i % 2 == 0});
    }
    Open(Request(4, "t", 0), messages);
    const engine::Rect view = Viewport();
    const engine::Rect newest = WorldRectOf(Bubble(13));
    const engine::Rect oldest = WorldRectOf(Bubble(0));
    EXPECT_GE(newest.y, view.y);
    // The newest bubble's lower edge lies in the bottom tenth of the view.
    EXPECT_LT(newest.y, view.y + view.height * 0.1f);
    EXPECT_GT(oldest.y, view.y + view.height) << "the oldest is scrolled out at the top";

    // A finger pulling down brings the oldest back.
    const engine::Vector2 middle{view.x + view.width / 2, view.y + view.height / 2};
    // The pull is twice the oldest bubble's height above the bottom of the view, more than is
    // needed to bring it in. The checks after it therefore also show that scrolling stops at the
    // top of the conversation.
    input.Drag(middle, middle + engine::Vector2{0, -2 * (oldest.y - view.y)}, 8);
    EXPECT_LE(WorldRectOf(Bubble(0)).y + WorldRectOf(Bubble(0)).height, view.y + view.height + 1);
    EXPECT_GT(WorldRectOf(Bubble(0)).y, view.y + view.height / 2);
}

TEST_F(ComplaintMessagesControllerTest, AnAnswerIsSentTrimmedAndAppendedFromTheServersReply) {
    Open(Request(4, "t", 0), {{"first", "", true}});
    engine::InputField& answer = FieldNamed("SupportAnswer");
    // Nothing at all and nothing but blanks count alike as no answer.
    for (const char* empty : {"", "  \n\t"}) {
        answer.SetText(empty);
        Tap("SupportAnswerSend");
        EXPECT_TRUE(sent.empty()) << "[" << empty << "]";
    }
    answer.SetText(std::string(4100, 'x'));
    // The letters are single bytes here, so the size in bytes equals the number of characters the
    // limit allows.
    EXPECT_EQ(answer.text().size(), static_cast<size_t>(ComplaintMessagesController::kAnswerLimit));

    // The emoji is one character of four bytes; it must come through trimming and JSON unbroken.
    answer.SetText("  thanks \xF0\x9F\x98\x80 ");
    Tap("SupportAnswerSend");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].command, kAddAnswer);
    // The payload is a JSON array of the request's id and the trimmed text.
    EXPECT_EQ(nlohmann::json::parse(sent[0].data),
              nlohmann::json::array({4, "thanks \xF0\x9F\x98\x80"}));
    // The field is emptied on sending, without waiting for the reply.
    EXPECT_EQ(answer.text(), "");

    Messenger<std::optional<ComplaintMessageView>>::Broadcast(
        protocol::SUPPORT_COMMAND::ADD_NEW_ANSWER,
        std::optional(ComplaintMessageView{"thanks \xF0\x9F\x98\x80", "", true}));
    Frames(3);
    // The first message plus one. An answer added both on sending and on the reply would make
    // three.
    ASSERT_EQ(Messages().items.size(), 2U);
    EXPECT_EQ(Bubble(1).messageText->text(), "thanks \xF0\x9F\x98\x80");
    // Only the new bubble reported: one report from opening and one more for the answer.
    EXPECT_EQ(Messages().sizeReports, 2);
}

TEST_F(ComplaintMessagesControllerTest, OfflineAnAnswerShowsTheNoticeAndStaysInTheField) {
    Open(Request(4, "t", 0), {{"first", "", true}});
    FieldNamed("SupportAnswer").SetText("answer");
    // Goes offline only after opening, because a tap on a row is refused without a connection.
    SetOnline(false, false);
    Tap("SupportAnswerSend");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Shown(PopupType::NO_INTERNET));
    EXPECT_EQ(FieldNamed("SupportAnswer").text(), "answer");
}

TEST_F(ComplaintMessagesControllerTest, AClosedRequestHasNoAnswerField) {
    Answer(Report({}, {Request(6, "closed", 2)}));
    Tap("SupportTabClosed");
    // The closed tab's rows need frames to be laid out before one of them can be tapped.
    Frames(2);
    Tap("SupportRow:6");
    Messenger<std::optional<protocol::ComplaintDetailView>>::Broadcast(
        protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
        std::optional(protocol::ComplaintDetailView{{{"done", "", false}}}));
    Frames(3);
    EXPECT_TRUE(Active("SupportConversation"));
    EXPECT_FALSE(Active("SupportAnswer"));
    EXPECT_FALSE(Active("SupportAnswerSend"));
}

TEST_F(ComplaintMessagesControllerTest, LeavingTheConversationReturnsTheBubblesToThePool) {
    Open(Request(4, "t", 0), {{"one", "", true}, {"two", "", false}});
    engine::ObjectPool& pool = *Messages().pool;
    EXPECT_EQ(pool.activeCount(SupportPopupBuilder::kBubbleTemplate), 2);
    Tap("SupportBack");
    EXPECT_TRUE(Active("SupportList"));
    EXPECT_TRUE(Active("SupportNew"));
    EXPECT_TRUE(Messages().items.empty());
    // The count starts again from zero, so the next conversation does not inherit the reports of
    // this one.
    EXPECT_EQ(Messages().sizeReports, 0);
    EXPECT_EQ(pool.activeCount(SupportPopupBuilder::kBubbleTemplate), 0);
    // Both bubbles are kept for reuse rather than destroyed.
    EXPECT_EQ(pool.pooledCount(SupportPopupBuilder::kBubbleTemplate), 2);

    // A reused bubble starts fresh and sizes itself to its new text.
    Tap("SupportRow:4");
    Messenger<std::optional<protocol::ComplaintDetailView>>::Broadcast(
        protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
        std::optional(
            protocol::ComplaintDetailView{{{"a much longer text than before", "", true}}}));
    Frames(3);
    ASSERT_EQ(Messages().items.size(), 1U);
    EXPECT_EQ(Bubble(0).messageText->text(), "a much longer text than before");
    // Two were waiting and one was taken, so the new message uses an old bubble and no third one
    // was made.
    EXPECT_EQ(pool.pooledCount(SupportPopupBuilder::kBubbleTemplate), 1);
}

}  // namespace

}  // namespace game
