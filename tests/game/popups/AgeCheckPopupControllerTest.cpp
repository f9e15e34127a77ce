/*
 * Tests the age gate through its buttons: digits fill the boxes one at a time, and the fourth one
 * produces the answer and closes the popup. The fixture records the three gate events by name in
 * one list, so a test can check that the answer comes before the closing. The typed text and the
 * boxes are inspected as well, because both must be empty for the next opening.
 */
#include "game/popups/AgeCheckPopupController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "tests/game/popups/PopupFixture.h"

namespace game {

namespace {

using protocol::PopupType;

class AgeCheckPopupControllerTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        Record(AGE_CHECK_EVENT::SUCCESS, "SUCCESS");
        Record(AGE_CHECK_EVENT::FAIL, "FAIL");
        Record(AGE_CHECK_EVENT::CLOSED, "CLOSED");
    }
    void Record(Messenger<>::Key key, std::string name) {
        // The name is captured by value, since the listener outlives this call.
        Messenger<>::AddListener(key, [this, name] { heard.push_back(name); });
    }
    AgeCheckPopupController& Gate() {
        return *Popup(PopupType::AGE_CHECK)->GetComponent<AgeCheckPopupController>();
    }
    // Gives one place per box with an underscore for an empty one, so "200_" means three digits
    // typed and one missing.
    std::string Boxes() {
        std::string shown;
        for (const auto& box : Gate().ageTextFields) {
            shown += box->text().empty() ? "_" : box->text();
        }
        return shown;
    }

    std::vector<std::string> heard;
};

// The year rule with the clock at 2024: only the calendar year counts.
TEST_F(AgeCheckPopupControllerTest, TheFourthDigitDecidesByTheCalendarYear) {
    struct Case {
        const char* year;
        bool passes;
    };
    // Subtracting from 2024, 2006 gives 18 and passes while 2007 gives 17 and fails. At the other
    // end 1921 gives 103 and passes while 1920 gives 104 and fails. The year 0000 falls far
    // outside that range.
    for (const Case& c : {Case{"2006", true}, Case{"2007", false}, Case{"1920", false},
                          Case{"1921", true}, Case{"1980", true}, Case{"2024", false},
                          Case{"0000", false}}) {
        SCOPED_TRACE(c.year);
        // The same popup serves all the cases, so the events of the previous year have to be
        // dropped first.
        heard.clear();
        Popups().ShowPopup(PopupType::AGE_CHECK);
        TypeYear(c.year);
        EXPECT_EQ(heard, (std::vector<std::string>{c.passes ? "SUCCESS" : "FAIL", "CLOSED"}));
        EXPECT_FALSE(Shown(PopupType::AGE_CHECK)) << "one answer per opening";
        EXPECT_EQ(Gate().rawAge, "");
        EXPECT_EQ(Boxes(), "____");
    }
}

TEST_F(AgeCheckPopupControllerTest, ClearTakesBackTheLastDigitAndNothingHappensBeforeTheFourth) {
    Popups().ShowPopup(PopupType::AGE_CHECK);
    Tap("AgeClear");
    EXPECT_EQ(Gate().rawAge, "") << "clearing nothing";
    TypeYear("2");
    // If the 2 stayed behind, the next three digits would complete the year 2200 and bring an
    // answer too early.
    Tap("AgeClear");
    TypeYear("200");
    EXPECT_EQ(Boxes(), "200_");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Shown(PopupType::AGE_CHECK));
    TypeYear("6");
    EXPECT_EQ(heard, (std::vector<std::string>{"SUCCESS", "CLOSED"}));
}

TEST_F(AgeCheckPopupControllerTest, ClosingWithoutAnAnswerEmptiesTheBoxesAndSaysClosed) {
    Popups().ShowPopup(PopupType::AGE_CHECK);
    TypeYear("19");
    // Two digits are not an answer, so closing reports neither success nor failure.
    Tap("AgeClose");
    EXPECT_EQ(heard, (std::vector<std::string>{"CLOSED"}));
    Popups().ShowPopup(PopupType::AGE_CHECK);
    EXPECT_EQ(Boxes(), "____");
    EXPECT_EQ(Gate().rawAge, "");
}

TEST_F(AgeCheckPopupControllerTest, ALabelThatIsNoDigitMakesTheYearWrong) {
    Popups().ShowPopup(PopupType::AGE_CHECK);
    // The digit comes from the button's label. Changing it to "x" makes the typed year "198x",
    // which still has four characters and therefore gets an answer, but is no number.
    Gate().ageButtons[5]->gameObject()->GetComponentInChildren<engine::Text>()->SetText("x");
    TypeYear("198");
    Tap("AgeDigit:5");
    EXPECT_EQ(heard, (std::vector<std::string>{"FAIL", "CLOSED"}));
}

}  // namespace

}  // namespace game
