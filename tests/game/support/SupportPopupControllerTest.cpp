/*
 * Exercises the support popup as a whole: asking for the list, its open and closed tabs, the rows
 * and their images, and the replies to changes. The popup asks for the list on each showing online
 * and again after a successful change, and displays whatever report is broadcast last. Its two tab
 * buttons trade places when the other tab is chosen, so the tests tell a place, found by its
 * object name, from the button that carries the selected look. Tests drain the recorded commands
 * before the step they are about.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "tests/game/support/SupportFixture.h"

namespace game {

namespace {

using protocol::PopupType;
using Strategy = SupportPopupController::SUPPORT_STRATEGY;

class SupportPopupControllerTest : public SupportFixture {
protected:
    std::string SubmitCaption() { return Support().submitButton->buttonText->text(); }
};

TEST_F(SupportPopupControllerTest, EveryShowingAsksForTheListAndTheCreationDoesNot) {
    // Setting up the scene sends nothing; the request belongs to the showing.
    EXPECT_TRUE(TakeCommands().empty());
    ShowSupport();
    EXPECT_EQ(TakeCommands(), std::vector<int>{kGetBugReport});
    Tap("SupportPopupClose");
    EXPECT_FALSE(Shown(PopupType::SUPPORT));
    ShowSupport();
    EXPECT_EQ(TakeCommands(), std::vector<int>{kGetBugReport});
}

TEST_F(SupportPopupControllerTest, ShownOfflineItGivesWayToTheNoInternetNotice) {
    SetOnline(true, false);
    ShowSupport();
    // One frame more than showing takes, so that the notice can replace the popup.
    input.Frame();
    EXPECT_TRUE(Shown(PopupType::NO_INTERNET));
    EXPECT_FALSE(Shown(PopupType::SUPPORT));
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(SupportPopupControllerTest, EmptyListsShowTheNoRequestsTextAndNewRequestOnlyWhenAllowed) {
    // Four combinations, each in a fresh showing: the new request button follows the server's
    // permission on both tabs, whichever of them is empty.
    for (bool canCreate : {true, false}) {
        for (const char* tab : {"SupportTabOpen", "SupportTabClosed"}) {
            SCOPED_TRACE(std::string(tab) + (canCreate ? " may create" : " may not create"));
            ShowSupport();
            Answer(Report({}, {}, canCreate));
            Tap(tab);
            EXPECT_TRUE(Active("SupportNoRequests"));
            EXPECT_FALSE(Active("SupportList"));
            EXPECT_EQ(Active("SupportNew"), canCreate);
            Tap("SupportPopupClose");
        }
    }
}

TEST_F(SupportPopupControllerTest, TheSelectedButtonTradesPlacesAndTheSelectedTabRefreshesInPlace) {
    ShowSupport();
    Answer(Report({Request(1, "open one", 0)}, {Request(2, "closed one", 2)}));
    SupportPopupController& support = Support();
    // Both places are noted before any tap, as the buttons are about to move between them.
    const engine::Vector2 openPlace = RectNamed("SupportTabOpen").anchoredPosition();
    const engine::Vector2 closedPlace = RectNamed("SupportTabClosed").anchoredPosition();
    ASSERT_TRUE(Active("SupportRow:1"));

    // The open tab is already selected, so this tap must not swap the buttons.
    Tap("SupportTabOpen");
    EXPECT_EQ(RectNamed("SupportTabOpen").anchoredPosition(), openPlace);
    EXPECT_EQ(support.openComplaintsButton->gameObject()->name(), "SupportTabOpen");
    EXPECT_TRUE(Active("SupportRow:1"));

    Tap("SupportTabClosed");
    Frames(2);
    EXPECT_TRUE(Active("SupportRow:2"));
    EXPECT_FALSE(Active("SupportRow:1"));
    // The selected button's look moved with it; each place kept its name and caption.
    EXPECT_EQ(support.openComplaintsButton->gameObject()->name(), "SupportTabClosed");
    // Names belong to places: looking up a name finds whichever button stands there now, and the
    // place itself has not moved.
    EXPECT_EQ(RectNamed("SupportTabClosed").anchoredPosition(), closedPlace);
    EXPECT_EQ(RectNamed("SupportTabOpen").anchoredPosition(), openPlace);
    // The caption is compared through the localization, so the check holds in whatever language
    // the test runs.
    EXPECT_EQ(
        support.openComplaintsButton->gameObject()->GetComponentInChildren<engine::Text>()->text(),
        engine::Localization::Get("supp_closed_tab"));

    // A second tap on the selected tab refreshes its list. Swapping on each tap would put the
    // selected look back on the open tab here.
    Tap("SupportTabClosed");
    Frames(2);
    EXPECT_EQ(support.openComplaintsButton->gameObject()->name(), "SupportTabClosed");
    EXPECT_TRUE(Active("SupportRow:2"));

    // Swapping back must restore the first arrangement completely, as later taps start from it.
    Tap("SupportTabOpen");
    Frames(2);
    EXPECT_EQ(support.openComplaintsButton->gameObject()->name(), "SupportTabOpen");
    EXPECT_TRUE(Active("SupportRow:1"));
}

TEST_F(SupportPopupControllerTest, HiddenOnTheClosedTabItShowsAgainOnTheOpenTab) {
    ShowSupport();
    Answer(Report({Request(1, "open one", 0)}, {Request(2, "closed one", 2)}));
    const engine::Vector2 openPlace = RectNamed("SupportTabOpen").anchoredPosition();
    Tap("SupportTabClosed");
    Tap("SupportPopupClose");

    ShowSupport();
    SupportPopupController& support = Support();
    // The flags and the buttons' places are reset together; if only one of them were, the next tap
    // would pick the wrong list.
    EXPECT_TRUE(support.openComplaintsButtonClicked);
    EXPECT_FALSE(support.closeComplaintsButtonClicked);
    EXPECT_EQ(support.openComplaintsButton->gameObject()->name(), "SupportTabOpen");
    EXPECT_EQ(RectNamed("SupportTabOpen").anchoredPosition(), openPlace);
    // The first report is still known, so the open row returns without another reply.
    Frames(2);
    EXPECT_TRUE(Active("SupportRow:1"));
    // The buttons call what their places say.
    Tap("SupportTabClosed");
    Frames(2);
    EXPECT_TRUE(Active("SupportRow:2"));
}

// Closing the tab before the first list came must not leave the buttons swapped for good.
TEST_F(SupportPopupControllerTest, HiddenBeforeAnyListTheButtonsStillReturnToTheirPlaces) {
    ShowSupport();
    const engine::Vector2 openPlace = RectNamed("SupportTabOpen").anchoredPosition();
    // No report has been broadcast yet, so the swap happens with nothing to list.
    Tap("SupportTabClosed");
    Tap("SupportPopupClose");
    ShowSupport();
    EXPECT_EQ(Support().openComplaintsButton->gameObject()->name(), "SupportTabOpen");
    EXPECT_EQ(RectNamed("SupportTabOpen").anchoredPosition(), openPlace);
}

TEST_F(SupportPopupControllerTest, TheListShowsOnlyWhatTheServerReturnedLast) {
    ShowSupport();
    Answer(Report({Request(1, "first", 0), Request(3, "third", 1)}, {}));
    EXPECT_TRUE(Active("SupportRow:1"));
    EXPECT_TRUE(Active("SupportRow:3"));
    // One row takes the place of two, so an old row left over from the longer list would show up
    // here.
    Answer(Report({Request(7, "only", 0)}, {}));
    EXPECT_TRUE(Active("SupportRow:7"));
    EXPECT_FALSE(Active("SupportRow:1"));
    EXPECT_FALSE(Active("SupportRow:3"));
}

TEST_F(SupportPopupControllerTest, ARowShowsItsRequest) {
    ShowSupport();
    Answer(Report({Request(42, "\xD0\x9A\xD0\xBE\xD1\x82 \xF0\x9F\x90\xB1 colours", 1,
                           "2021-03-05T14:07:00")},
                  {}));
    engine::GameObject* row = engine::GameObject::Find("SupportRow:42");
    ASSERT_NE(row, nullptr);
    // Texts are reached by their position in the row: child 1 is the topic, 3 the number and 4 the
    // date. Reordering the row template breaks these lookups.
    const auto text = [row](size_t child) {
        return row->children()[child]->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(text(1), "\xD0\x9A\xD0\xBE\xD1\x82 \xF0\x9F\x90\xB1 colours");
    EXPECT_EQ(text(3), "#42");
    EXPECT_EQ(text(4), "14:07 05.03");
    // An open request can be closed but not deleted.
    EXPECT_TRUE(Active("SupportClose:42"));
    EXPECT_FALSE(Active("SupportDelete:42"));
    // The request's status, 1 here, is the index of its view, and the number takes the colour of
    // that view.
    EXPECT_EQ(row->children()[3]->GetComponent<engine::Text>()->color(),
              Support().complaintsController->statusViews[1].color);
}

// The longest topic the server takes, of wide letters, stays within its row.
TEST_F(SupportPopupControllerTest, ALongTopicIsCutShortToItsRow) {
    std::string topic;
    // Counted in characters: 120 letters of two bytes each make 240 bytes.
    while (engine::InputField::CodePoints(topic) < 120) {
        topic += "\xD0\x96";
    }
    ShowSupport();
    Answer(Report({Request(1, topic, 0)}, {}));
    engine::GameObject* row = engine::GameObject::Find("SupportRow:1");
    ASSERT_NE(row, nullptr);
    auto* title = row->children()[1]->GetComponent<engine::Text>();
    // The height the text would need in its column must fit the row, so the topic may not wrap
    // past it.
    EXPECT_LE(title->preferredHeight(), RectNamed("SupportRow:1").rect().height);
    EXPECT_LT(title->text().size(), topic.size());
    // The ellipsis is one character of three bytes, hence the last three bytes are compared.
    EXPECT_EQ(title->text().substr(title->text().size() - 3), "\xE2\x80\xA6");
}

TEST_F(SupportPopupControllerTest, ADragOverTheListOpensAndClosesNothing) {
    ShowSupport();
    Answer(Report({Request(1, "first", 0), Request(2, "second", 0)}, {}));
    TakeCommands();
    const engine::Vector2 row = Centre("SupportRow:1");
    // The finger goes down on a row and moves far enough to count as a drag, so letting go must
    // not open the conversation.
    input.Drag(row, row + engine::Vector2{0, 120}, 6);
    // Measured after the first drag, since the list may have moved under it.
    const engine::Vector2 close = Centre("SupportClose:2");
    input.Drag(close, close + engine::Vector2{0, -60}, 4);
    Frames(2);
    EXPECT_TRUE(TakeCommands().empty());
    // An opened conversation would have hidden the list.
    EXPECT_TRUE(Active("SupportList"));
}

TEST_F(SupportPopupControllerTest, TapsOnARowOpenItsConversationAndOnItsCloseImageCloseIt) {
    ShowSupport();
    Answer(Report({Request(5, "open", 0)}, {Request(6, "closed", 2)}));
    TakeCommands();
    Tap("SupportClose:5");
    // The close image lies on the row, yet one tap sends one command: the row must not take the
    // same tap and open the conversation.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].command, kClose);
    EXPECT_EQ(sent[0].data, "5");
    sent.clear();

    Tap("SupportRow:5");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].command, kGetDetail);
    EXPECT_EQ(sent[0].data, "5");
    sent.clear();

    // A closed request's close image is hidden: the tap lands on its row.
    Tap("SupportTabClosed");
    Frames(2);
    EXPECT_FALSE(Active("SupportClose:6"));
    // Takes the hidden image from the first row's view holder, as child 2 of the row, to learn
    // where it would be.
    engine::GameObject* hidden = Support()
                                     .complaintsController->adapter->List()
                                     ->GetItemViewsHolder(0)
                                     ->root->children()[2]
                                     .get();
    const engine::Rect r = static_cast<engine::RectTransform&>(hidden->transform()).WorldRect();
    // Taps the bare point and not a named object, so whatever is visible at that place receives
    // it.
    input.Tap({r.x + r.width / 2, r.y + r.height / 2});
    input.Frame();
    // A detail request and no close command: the hidden image lets the tap through to the row.
    EXPECT_EQ(TakeCommands(), std::vector<int>{kGetDetail});
}

TEST_F(SupportPopupControllerTest, ChangesAskForTheListAgainAndADeletionShowsTheClosedTab) {
    ShowSupport();
    Answer(Report({Request(5, "open", 0)}, {Request(6, "closed", 2), Request(8, "old", 2)}));
    Tap("SupportTabClosed");
    Frames(2);
    // Empties the record so that the deletion is the first entry in it.
    TakeCommands();
    Tap("SupportDelete:6");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].command, kDelete);
    EXPECT_EQ(sent[0].data, "6");
    sent.clear();
    Messenger<bool>::Broadcast(protocol::SUPPORT_COMMAND::DELETE_COMPLAINT, true);
    // A successful deletion does not remove the row locally; the popup asks for a new list and
    // waits for it.
    EXPECT_EQ(TakeCommands(), std::vector<int>{kGetBugReport});
    // Meanwhile the parent went to the open tab; the refreshed list still shows the closed one.
    Tap("SupportTabOpen");
    Answer(Report({Request(5, "open", 0)}, {Request(8, "old", 2)}));
    // The deletion decided which tab the next report shows, and the tap in between does not
    // override that. Request 8 is therefore visible although the open tab was tapped last.
    EXPECT_EQ(Support().strategy, Strategy::CLOSE_COMPLAINTS);
    EXPECT_TRUE(Active("SupportRow:8"));
    EXPECT_FALSE(Active("SupportRow:6"));

    // Closing a request leads to a new list in the same way as deleting one.
    Messenger<bool>::Broadcast(protocol::SUPPORT_COMMAND::CLOSE_COMPLAINT, true);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kGetBugReport});
}

TEST_F(SupportPopupControllerTest, RefusalsAreLoggedAndChangeNothing) {
    ShowSupport();
    Answer(Report({Request(5, "open", 0)}, {}));
    TakeCommands();
    using Command = protocol::SUPPORT_COMMAND;
    struct Case {
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*refuse)();
        const char* logged;
    };
    for (const Case& c :
         {Case{[] { Messenger<bool>::Broadcast(Command::ADD_NEW_COMPLAINT, false); },
               "Complaint cant add"},
          Case{[] { Messenger<bool>::Broadcast(Command::CLOSE_COMPLAINT, false); },
               "Complaint cant close"},
          Case{[] { Messenger<bool>::Broadcast(Command::DELETE_COMPLAINT, false); },
               "Complaint cant delete"}}) {
        SCOPED_TRACE(c.logged);
        c.refuse();
        EXPECT_TRUE(log.Contains(engine::LogType::WARNING, c.logged));
        // Unlike a success, a refusal does not ask for the list again, and the rows on display
        // stay as they are.
        EXPECT_TRUE(TakeCommands().empty());
        EXPECT_TRUE(Active("SupportRow:5"));
        EXPECT_FALSE(Shown(PopupType::COMPLAINT_CREATED));
    }
}

TEST_F(SupportPopupControllerTest, OfflineTapsOnTheListShowTheNoticeAndSendNothing) {
    ShowSupport();
    Answer(Report({Request(5, "open", 0)}, {}));
    TakeCommands();
    // The list was loaded while online, so there are rows to tap after the connection is gone.
    SetOnline(true, false);
    for (const char* name : {"SupportClose:5", "SupportRow:5"}) {
        SCOPED_TRACE(name);
        Tap(name);
        EXPECT_TRUE(Shown(PopupType::NO_INTERNET));
        EXPECT_TRUE(TakeCommands().empty());
        // Closes the notice, so that the next round sees one raised by its own tap and the row is
        // free to be tapped.
        Tap("NoInternetOk");
    }
}

}  // namespace

}  // namespace game
