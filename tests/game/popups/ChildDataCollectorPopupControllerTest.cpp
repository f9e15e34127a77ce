/*
 * Tests the form that asks for a child's gender and age group, from choosing and sending to its
 * error display and the age gate behind its privacy link. The fixture opens the form once before
 * each test, and the tests then tap buttons by object name. Results are checked on three sides:
 * the form's own state and looks, the tracking events and the stored flag that a send leaves
 * behind, and the pages opened through the link. Showing the form again resets it, which some
 * tests rely on to start over.
 */
#include "game/popups/ChildDataCollectorPopupController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "game/popups/SelectableButtonController.h"
#include "tests/game/popups/PopupSceneFixture.h"

namespace game {

namespace {

using protocol::PopupType;

class ChildDataCollectorPopupControllerTest : public PopupSceneFixture {
protected:
    void SetUp() override {
        PopupSceneFixture::SetUp();
        popup = Show(PopupType::CHILD_DATA_COLLECTOR);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use popup
        // and form without checking them.
        ASSERT_NE(popup, nullptr);
        form = popup->GetComponent<ChildDataCollectorPopupController>();
        ASSERT_NE(form, nullptr);
    }

    // Returns null when no object of that name is found, which LooksSelected reports as a failure.
    static SelectableButtonController* Choice(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<SelectableButtonController>() : nullptr;
    }
    // Selected by its flag, its highlight and its picture alike.
    static bool LooksSelected(const std::string& name) {
        SelectableButtonController* choice = Choice(name);
        EXPECT_NE(choice, nullptr) << name;
        // The expectation above records a failure but does not stop the function, so the null
        // pointer has to be handled here.
        if (!choice) {
            return false;
        }
        const bool highlighted = choice->selectedEffectGO->activeSelf();
        const bool picture = choice->buttonImg->sprite() == choice->selectedButtonImage;
        // The highlight and the picture must both agree with the flag. A mismatch fails the
        // calling test even when the returned value is the one it expected.
        EXPECT_EQ(highlighted, choice->buttonClicked) << name;
        EXPECT_EQ(picture, choice->buttonClicked) << name;
        return choice->buttonClicked;
    }
    bool ErrorShown() const { return form->errorMessageContainer->gameObject()->activeSelf(); }
    std::string ErrorText() const { return form->errorMessage->text(); }
    // Reloads the preferences first, so that the answer rests on what was stored. A missing key
    // reads as 0 and counts as not sent.
    static bool FlagStored() {
        engine::Preferences::Reload();
        return engine::Preferences::GetInt(PrefsStorage::USER_SENT_CHILD_DATA_KEY, 0) == 1;
    }

    // Both pointers refer to objects of the scene and are not owned by the fixture. They must not
    // be used once the popup has been destroyed.
    engine::GameObject* popup = nullptr;
    ChildDataCollectorPopupController* form = nullptr;
};

TEST_F(ChildDataCollectorPopupControllerTest, TheSecondChoiceOfAGroupTakesOverTheFirst) {
    EXPECT_FALSE(LooksSelected("ChildGender:MALE"));
    ASSERT_TRUE(Tap("ChildGender:MALE"));
    EXPECT_TRUE(LooksSelected("ChildGender:MALE"));
    EXPECT_EQ(form->genderButtonsState, GENDER_BUTTONS_STATE::MALE);

    // The age is chosen between the two gender choices, so that the change of gender can be shown
    // to leave the other group alone.
    ASSERT_TRUE(Tap("ChildAge:FOUR_AGE"));
    ASSERT_TRUE(Tap("ChildGender:FEMALE"));
    EXPECT_FALSE(LooksSelected("ChildGender:MALE"));
    EXPECT_TRUE(LooksSelected("ChildGender:FEMALE"));
    EXPECT_EQ(form->genderButtonsState, GENDER_BUTTONS_STATE::FEMALE);
    EXPECT_TRUE(LooksSelected("ChildAge:FOUR_AGE")) << "the other group keeps its choice";
    EXPECT_EQ(form->ageButtonsState, AGE_BUTTONS_STATE::FOUR_AGE);

    ASSERT_TRUE(Tap("ChildGender:FEMALE"));
    EXPECT_TRUE(LooksSelected("ChildGender:FEMALE")) << "pressing it again changes nothing";
    ASSERT_TRUE(Tap("ChildAge:MORE_FIVE_AGE"));
    // Both other ages are checked, the one just replaced and the one that was not touched, so
    // exactly one button of the group can look selected.
    EXPECT_FALSE(LooksSelected("ChildAge:FOUR_AGE"));
    EXPECT_FALSE(LooksSelected("ChildAge:LESS_THREE_AGE"));
    EXPECT_EQ(form->ageButtonsState, AGE_BUTTONS_STATE::MORE_FIVE_AGE);
}

TEST_F(ChildDataCollectorPopupControllerTest, ASendThatCannotGoShowsItsErrorAndRecordsNothing) {
    struct Case {
        bool reachable;
        std::vector<std::string> choices;
        const char* error;
    };
    // The order of the checks shows in the last case: nothing is chosen and the server is away,
    // and the server error wins over "no_group_selected". With the server reachable, an empty form
    // is told apart from one that lacks a single group.
    const Case cases[] = {
        {true, {}, "no_group_selected"},
        {true, {"ChildGender:MALE"}, "age_group_not_selected"},
        {true, {"ChildAge:LESS_THREE_AGE"}, "gender_group_not_selected"},
        {false, {"ChildGender:FEMALE", "ChildAge:FOUR_AGE"}, "server_not_available"},
        {false, {}, "server_not_available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Opening the form again drops the choices of the previous case, which its failed send had
        // left in place.
        popups->ShowPopup(PopupType::CHILD_DATA_COLLECTOR);
        input->Frame();
        SetReachable(c.reachable);
        for (const std::string& choice : c.choices) {
            ASSERT_TRUE(Tap(choice));
        }
        ASSERT_TRUE(Tap("ChildSend"));
        EXPECT_TRUE(popup->activeSelf()) << "the form stays open";
        EXPECT_TRUE(ErrorShown());
        EXPECT_EQ(ErrorText(), engine::Localization::Get(c.error));
        // If the lookup handed back the key unchanged, the comparison above would still pass. This
        // one makes sure that a real text exists for the key.
        EXPECT_NE(ErrorText(), c.error) << "translated";
        for (const std::string& choice : c.choices) {
            EXPECT_TRUE(LooksSelected(choice)) << "the choices made so far stay";
        }
        // Despite the event's name, a failed send with the form still open must not record it, and
        // the flag must stay unset as well.
        EXPECT_TRUE(StoredEvents(AMPLITUDE_EVENT_TYPE::CLOSED_DATA_CHILD_WINDOW).empty());
        EXPECT_FALSE(FlagStored());
        ASSERT_TRUE(Tap("ChildClose"));
        EXPECT_FALSE(popup->activeSelf());
    }
    EXPECT_FALSE(FlagStored()) << "closing without sending answers nothing";
}

TEST_F(ChildDataCollectorPopupControllerTest, SendingReportsBothAnswersOnceAndRemembersIt) {
    ASSERT_TRUE(Tap("ChildGender:MALE"));
    ASSERT_TRUE(Tap("ChildAge:FOUR_AGE"));
    ASSERT_TRUE(Tap("ChildSend"));
    EXPECT_FALSE(popup->activeSelf());
    // One event carries both answers, gender first and age second. Comparing the whole list also
    // rules out a second event for the same send.
    EXPECT_EQ(StoredEvents(AMPLITUDE_EVENT_TYPE::CLOSED_DATA_CHILD_WINDOW),
              (std::vector<std::vector<std::string>>{{"MALE", "FOUR_AGE"}}));
    EXPECT_TRUE(FlagStored());
    // The tracker has to know about the send in the running session too, apart from the stored
    // flag.
    EXPECT_TRUE(GameTrackerManager::Instance->IsUserSentChildData());

    // The first lobby of the next run does not ask again.
    popups->ShowChildDataPopup();
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(ChildDataCollectorPopupControllerTest, ShowingTheFormAgainForgetsTheEarlierChoices) {
    ASSERT_TRUE(Tap("ChildGender:FEMALE"));
    // With a gender but no age the send fails, which leaves both a choice and a visible error for
    // the next opening to clear.
    ASSERT_TRUE(Tap("ChildSend"));
    EXPECT_TRUE(ErrorShown());
    ASSERT_TRUE(Tap("ChildClose"));

    Show(PopupType::CHILD_DATA_COLLECTOR);
    EXPECT_EQ(form->genderButtonsState, GENDER_BUTTONS_STATE::UNSELECTED);
    EXPECT_FALSE(LooksSelected("ChildGender:FEMALE"));
    EXPECT_FALSE(ErrorShown());
    // Success here shows that the reset also cleared the button itself. A button that still
    // counted as clicked would leave the form's state unselected.
    ASSERT_TRUE(Tap("ChildGender:FEMALE")) << "the same choice can be made again";
    EXPECT_EQ(form->genderButtonsState, GENDER_BUTTONS_STATE::FEMALE);
}

TEST_F(ChildDataCollectorPopupControllerTest, TheErrorHoldsTwoSecondsThenFadesAwayAndHides) {
    ASSERT_TRUE(Tap("ChildSend"));
    ASSERT_TRUE(ErrorShown());
    // The background and the text have different full alphas, 0.7 and 1, so the hold is checked
    // against each one's own value.
    EXPECT_FLOAT_EQ(form->errorMessageContainer->color().a, 0.7f);
    EXPECT_FLOAT_EQ(form->errorMessage->color().a, 1);
    // After 110 frames the hold is still running. The 20 frames below bring the total to 130, by
    // which time the fade has begun.
    Frames(110);
    EXPECT_FLOAT_EQ(form->errorMessageContainer->color().a, 0.7f) << "held for two seconds";

    // A second error during the fade starts over.
    Frames(20);
    EXPECT_LT(form->errorMessage->color().a, 1);
    ASSERT_TRUE(Tap("ChildSend"));
    EXPECT_FLOAT_EQ(form->errorMessage->color().a, 1);
    // By now far more frames have passed than the first error's hold allowed, yet the alpha is
    // still full. The earlier routine therefore neither runs on nor shortens the new hold.
    Frames(110);
    EXPECT_TRUE(ErrorShown());
    EXPECT_FLOAT_EQ(form->errorMessage->color().a, 1);

    // The fade shrinks the alpha by a share of itself, so it must end once nothing shows.
    int frames = 0;
    // The cap of 600 frames ends the loop even if the area never hides, so the test fails on the
    // check below instead of hanging.
    while (ErrorShown() && frames < 600) {
        input->Frame();
        ++frames;
    }
    EXPECT_FALSE(ErrorShown()) << "the error area is hidden in the end";
    EXPECT_LT(frames, 120);
    // The handle has to be empty once the fade is over, or the form would still seem to have an
    // error on its way out.
    EXPECT_FALSE(form->errorRoutine);
}

TEST_F(ChildDataCollectorPopupControllerTest, FailingTheGateFromThePrivacyLinkLeavesTheFormUsable) {
    // Taken from the cache before the gate is opened, so that the same object can be watched
    // through both of its openings.
    engine::GameObject* gate = popups->popupsCache[PopupType::AGE_CHECK].Get();
    ASSERT_TRUE(Tap("ChildPrivacy"));
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_EQ(StoredEvents(AMPLITUDE_EVENT_TYPE::DISPLAYED_AGE_CHECK),
              (std::vector<std::vector<std::string>>{{"From_child_data_collector_popup"}}));
    input->Frame();
    // The year 2010 fails the gate and 1990 further down passes it, so one test covers both
    // answers for the same form.
    TypeYear("2010");
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(popup->activeSelf()) << "the form stays open";
    EXPECT_TRUE(opened.empty());

    // Another gate's answer is not the form's.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    // The form waits for an answer from the press of its link until its gate has replied. The
    // failure above ended that wait, so this success must not open the page.
    EXPECT_TRUE(opened.empty());

    ASSERT_TRUE(Tap("ChildGender:MALE"));
    EXPECT_EQ(form->genderButtonsState, GENDER_BUTTONS_STATE::MALE);
    ASSERT_TRUE(Tap("ChildPrivacy"));
    EXPECT_TRUE(gate->activeSelf()) << "the link opens the gate again";
    input->Frame();
    TypeYear("1990");
    EXPECT_EQ(opened, std::vector<std::string>{form->PRIVACY_POLICY});
    EXPECT_TRUE(popup->activeSelf());
    // The wait also has to end after a success, or any later gate passed elsewhere would open the
    // privacy page again.
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    EXPECT_EQ(opened.size(), 1u) << "one answer opens the page once";
}

TEST_F(ChildDataCollectorPopupControllerTest, AFormGoneWhileItsGateIsUpLeavesNoListener) {
    ASSERT_TRUE(Tap("ChildPrivacy"));
    // The form is destroyed while it is still waiting for its gate. Its listeners have to go with
    // it, since the broadcasts below would otherwise call into an object that no longer exists.
    popup->DestroyNow();
    Messenger<>::Broadcast(AGE_CHECK_EVENT::SUCCESS);
    Messenger<>::Broadcast(AGE_CHECK_EVENT::CLOSED);
    EXPECT_TRUE(opened.empty());
}

}  // namespace

}  // namespace game
