/*
 * Checks that pressing a choice selects it, deselects the other choice of its group and reports
 * the change once by each of two ways. A press goes from a screen tap to the controller, whose
 * broadcast fills heard and whose onSelected hook fills selected. Comparing both lists at the end
 * proves the order of the reports as well as their number. Selected reads a choice's state and
 * checks on the way that its picture agrees.
 */
#include "game/popups/SelectableButtonController.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/Messenger.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

namespace {

using Pressed = std::pair<SELECTABLE_BUTTON_TYPE, SELECTABLE_BUTTON_GROUP>;

// Two choices of each group side by side, each with its own highlight; presses are recorded
// from the bus and from the choices' selection hooks.
class SelectableButtonControllerTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // Listening starts before the choices are made, so a report sent while they wake would end
        // up in heard too.
        Messenger<SELECTABLE_BUTTON_TYPE, SELECTABLE_BUTTON_GROUP>::AddListener(
            SELECTABLE_BUTTON_EVENT::BUTTON_CLICKED,
            [this](const SELECTABLE_BUTTON_TYPE& type, const SELECTABLE_BUTTON_GROUP& group) {
                heard.emplace_back(type, group);
            });
        male = Make(0, SELECTABLE_BUTTON_GROUP::GENDER, SELECTABLE_BUTTON_TYPE::MALE);
        female = Make(1, SELECTABLE_BUTTON_GROUP::GENDER, SELECTABLE_BUTTON_TYPE::FEMALE);
        four = Make(2, SELECTABLE_BUTTON_GROUP::AGE, SELECTABLE_BUTTON_TYPE::FOUR_AGE);
        input->Frame();
    }

    SelectableButtonController* Make(int column, SELECTABLE_BUTTON_GROUP group,
                                     SELECTABLE_BUTTON_TYPE type) {
        // Columns start 200 apart and are 100 wide, so column 1 covers 200 to 300 and touches no
        // neighbour. Press relies on the same numbers.
        const float x = static_cast<float>(column) * 200;
        engine::GameObject* object = ui->Box<engine::Image>("Choice", {x, 0, 100, 100});
        // Kept inactive until its fields are set, so the controller wakes with its group, type,
        // sprites and effect in place.
        object->SetActive(false);
        auto* choice = object->AddComponent<SelectableButtonController>();
        choice->group = group;
        choice->type = type;
        choice->unSelectedButtonImage = Sprite();
        choice->selectedButtonImage = Sprite();
        engine::GameObject* effect = ui->Element("Effect", {0, 0, 10, 10}, object);
        // Switched on here, so that finding it hidden at the start proves the controller hid it.
        effect->SetActive(true);
        choice->selectedEffectGO = effect;
        choice->onSelected = [this, type] { selected.push_back(type); };
        object->SetActive(true);
        return choice;
    }
    static std::shared_ptr<engine::Sprite> Sprite() {
        return engine::Sprite::Create(std::make_shared<engine::Texture>("plate", 4, 4));
    }
    static bool Selected(const SelectableButtonController* choice) {
        // These expectations run on each call, so asking for a choice's state also catches a
        // highlight or sprite out of step with buttonClicked.
        EXPECT_EQ(choice->selectedEffectGO->activeSelf(), choice->buttonClicked);
        EXPECT_EQ(choice->buttonImg->sprite(), choice->buttonClicked
                                                   ? choice->selectedButtonImage
                                                   : choice->unSelectedButtonImage);
        return choice->buttonClicked;
    }
    // In the middle of the choice's column.
    void Press(const SelectableButtonController* choice) {
        // The choices share one name, so they are found by position: female gives 1 * 200 + 50 =
        // 250, the middle of her column. Anything but male or female counts as column 2, so a
        // further choice needs its own case here.
        const int column = choice == male ? 0 : choice == female ? 1 : 2;
        input->Tap({static_cast<float>(column) * 200 + 50, 50});
    }

    SelectableButtonController* male = nullptr;
    SelectableButtonController* female = nullptr;
    SelectableButtonController* four = nullptr;
    std::vector<Pressed> heard;
    std::vector<SELECTABLE_BUTTON_TYPE> selected;
};

TEST_F(SelectableButtonControllerTest, APressSelectsOneChoiceOfItsGroupAndTellsTheBusOnce) {
    EXPECT_FALSE(Selected(male)) << "the highlight is hidden at first";
    Press(four);
    Press(male);
    EXPECT_TRUE(Selected(male));
    EXPECT_TRUE(Selected(four));
    Press(female);
    EXPECT_FALSE(Selected(male));
    EXPECT_TRUE(Selected(female));
    EXPECT_TRUE(Selected(four)) << "another group is left alone";
    // The fourth press of the test must neither deselect the choice nor report it, which leaves
    // three entries in each list.
    Press(female);
    EXPECT_TRUE(Selected(female));
    EXPECT_EQ(heard, (std::vector<Pressed>{
                         {SELECTABLE_BUTTON_TYPE::FOUR_AGE, SELECTABLE_BUTTON_GROUP::AGE},
                         {SELECTABLE_BUTTON_TYPE::MALE, SELECTABLE_BUTTON_GROUP::GENDER},
                         {SELECTABLE_BUTTON_TYPE::FEMALE, SELECTABLE_BUTTON_GROUP::GENDER}}))
        << "pressing a selected choice again says nothing";
    EXPECT_EQ(selected, (std::vector<SELECTABLE_BUTTON_TYPE>{SELECTABLE_BUTTON_TYPE::FOUR_AGE,
                                                             SELECTABLE_BUTTON_TYPE::MALE,
                                                             SELECTABLE_BUTTON_TYPE::FEMALE}));
}

}  // namespace

}  // namespace game
