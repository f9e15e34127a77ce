/*
 * Fills in and submits the form for a new support request, checking what is sent, what is refused
 * and what the player sees. Each test starts on the open form with an empty request list and no
 * recorded commands. A valid submit sends one command; once success is broadcast, the popup asks
 * for the list again and announces the new request.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/support/SendComplaintScript.h"
#include "tests/game/support/SupportFixture.h"

namespace game {

namespace {

using protocol::PopupType;

class SendComplaintScriptTest : public SupportFixture {
protected:
    void SetUp() override {
        SupportFixture::SetUp();
        ShowSupport();
        // The report allows creation by default, which is what makes the new request button
        // available to tap.
        Answer(Report({}, {}));
        Tap("SupportNew");
        TakeCommands();
    }
    void Type(const std::string& topic, const std::string& text) {
        FieldNamed("SupportTopic").SetText(topic);
        FieldNamed("SupportText").SetText(text);
    }
    float ErrorAlpha() { return Support().sendComplaintScript->errorLabel->color().a; }
};

TEST_F(SendComplaintScriptTest, TheNewRequestButtonOpensTheFormAndBecomesItsSubmitButton) {
    EXPECT_TRUE(Active("SupportForm"));
    EXPECT_TRUE(Active("SupportBack"));
    EXPECT_FALSE(Active("SupportNew"));
    EXPECT_TRUE(Active("SupportSubmit"));
    // One button serves both purposes: opening the form changes its name and caption, and going
    // back restores them.
    EXPECT_EQ(Support().submitButton->buttonText->text(), "Send");
    Tap("SupportBack");
    EXPECT_TRUE(Active("SupportNew"));
    EXPECT_EQ(Support().submitButton->buttonText->text(), "New request");
    EXPECT_TRUE(Active("SupportNoRequests"));
}

TEST_F(SendComplaintScriptTest, TopicAndTextAreSentTrimmedAndAsTyped) {
    const std::string topic = "\xD0\x9A\xD0\xBE\xD1\x82 \xF0\x9F\x90\xB1 \"quoted\"";
    // Blanks go from both ends only; the inner line break, the quotes and the final backslash must
    // survive being escaped in JSON.
    Type("  \t" + topic + " \n", "\nline one\nline two\\  ");
    Tap("SupportSubmit");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].command, kAddComplaint);
    EXPECT_EQ(nlohmann::json::parse(sent[0].data),
              nlohmann::json::array({topic, "line one\nline two\\"}));
}

TEST_F(SendComplaintScriptTest, TheFieldsKeepToTheirLimitsInCharacters) {
    std::string longTopic;
    // Each letter takes two bytes, so 130 of them are 260 bytes. A limit counted in bytes would
    // cut the topic to half the characters allowed.
    for (int i = 0; i < 130; ++i) {
        longTopic += "\xD0\x96";
    }
    Type(longTopic, std::string(4100, 'a'));
    EXPECT_EQ(engine::InputField::CodePoints(FieldNamed("SupportTopic").text()),
              SendComplaintScript::kTopicLimit);
    EXPECT_EQ(FieldNamed("SupportText").text().size(),
              static_cast<size_t>(SendComplaintScript::kTextLimit));
}

TEST_F(SendComplaintScriptTest, AnEmptyTopicOrTextFlashesTheErrorAndSendsNothing) {
    // The label is there from the start but fully transparent.
    EXPECT_EQ(ErrorAlpha(), 0);
    // Each field is tried empty and filled with blanks while the other one is valid.
    for (const auto& [topic, text] : std::vector<std::pair<std::string, std::string>>{
             {"", "text"}, {"topic", ""}, {" \t\n", "text"}, {"topic", "   "}}) {
        SCOPED_TRACE("[" + topic + "] [" + text + "]");
        Type(topic, text);
        Tap("SupportSubmit");
        EXPECT_TRUE(TakeCommands().empty());
        EXPECT_EQ(ErrorAlpha(), 1);
    }
    // Shown two seconds, then faded out for good.
    Frames(110);
    EXPECT_EQ(ErrorAlpha(), 1);
    // After 110 frames the label is still opaque; 120 more take it past the end of the fade.
    Frames(120);
    EXPECT_EQ(ErrorAlpha(), 0);
}

TEST_F(SendComplaintScriptTest, OfflineTheNoticeShowsAndTheFormKeepsItsText) {
    Type("topic", "text");
    SetOnline(true, false);
    Tap("SupportSubmit");
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_TRUE(Shown(PopupType::NO_INTERNET));
    EXPECT_EQ(FieldNamed("SupportTopic").text(), "topic");
    EXPECT_EQ(FieldNamed("SupportText").text(), "text");
}

TEST_F(SendComplaintScriptTest, ACreatedRequestIsAnnouncedAndTheListAskedForAgain) {
    Type("topic", "text");
    Tap("SupportSubmit");
    EXPECT_EQ(TakeCommands(), std::vector<int>{kAddComplaint});
    Messenger<bool>::Broadcast(protocol::SUPPORT_COMMAND::ADD_NEW_COMPLAINT, true);
    // The notice needs a frame to appear, while the list is asked for as well.
    input.Frame();
    EXPECT_EQ(TakeCommands(), std::vector<int>{kGetBugReport});
    EXPECT_TRUE(Shown(PopupType::COMPLAINT_CREATED));
    // Arrives while the notice is still open: the list behind it must already hold the new request
    // when the notice is closed.
    Answer(Report({Request(9, "topic", 0)}, {}));
    EXPECT_TRUE(Active("SupportRow:9"));
    Tap("ComplaintCreatedOk");
    EXPECT_FALSE(Shown(PopupType::COMPLAINT_CREATED));

    // The form was emptied when it was left.
    Tap("SupportNew");
    EXPECT_EQ(FieldNamed("SupportTopic").text(), "");
    EXPECT_EQ(FieldNamed("SupportText").text(), "");
}

}  // namespace

}  // namespace game
