/*
 * Takes the lobby's parents' button through the age gate to the parents' page with taps, and
 * checks which popup is up at each step. The set-up puts the button on the first scene's canvas.
 * OpenPage goes the whole way: tap the button, type an accepted year, expect the page. The tests
 * vary that path with a refused year, a gate the button did not ask for, a hidden button, and
 * links pressed with the connection cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/lobby/ParentsButtonController.h"
#include "game/popups/ParentsPagePopupController.h"
#include "tests/game/popups/PopupFixture.h"

namespace game {

namespace {

using protocol::PopupType;

// Both states play the same clip, so only the state's name tells hidden from shown. HIDDEN is the
// default, where the animator starts.
constexpr char kButtonAnimator[] = R"({
  "parameters": [{"name": "SHOW", "type": "trigger"}],
  "clips": [{"name": "Still", "length": 1, "loop": true}],
  "layers": [{"name": "Base Layer", "defaultState": "HIDDEN",
              "states": [{"name": "HIDDEN", "clip": "Still"}, {"name": "IDLE", "clip": "Still"}]}]
})";

// The lobby's parents' button on the scene's canvas, wired as the lobby wires it.
class ParentsPageTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* object =
            UiLayout::Element("ParentsButton", canvas, {0, 0}, {0, 0}, {150, 150}, {200, 200});
        object->AddComponent<engine::Image>();
        button = object->AddComponent<ParentsButtonController>();
        // The listener holds a Ref and tests it, so a tap that comes after the controller is gone
        // does nothing.
        object->AddComponent<engine::Button>()->AddClickListener(
            [target = engine::Ref<ParentsButtonController>(button)] {
                if (target) {
                    target->ShowParentsPopup();
                }
            });
    }
    // Starts with no popup up and types a year the gate accepts: 1980 makes 44 years against the
    // fixture's 2024. A failed ASSERT here only returns from this helper; the calling test runs
    // on.
    void OpenPage() {
        Tap("ParentsButton");
        TypeYear("1980");
        ASSERT_TRUE(Shown(PopupType::FOR_PARENTS));
    }

    ParentsButtonController* button = nullptr;
};

TEST_F(ParentsPageTest, AWrongYearClosesTheGateAndTheNextTapAsksAgain) {
    Tap("ParentsButton");
    ASSERT_TRUE(Shown(PopupType::AGE_CHECK));
    TypeYear("2010");
    EXPECT_FALSE(Shown(PopupType::AGE_CHECK));
    EXPECT_FALSE(Shown(PopupType::FOR_PARENTS));

    Tap("ParentsButton");
    ASSERT_TRUE(Shown(PopupType::AGE_CHECK));
    Tap("AgeClose");
    EXPECT_FALSE(Shown(PopupType::FOR_PARENTS));

    OpenPage();
    EXPECT_FALSE(Shown(PopupType::AGE_CHECK));
    Tap("ParentsClose");
    EXPECT_FALSE(Shown(PopupType::FOR_PARENTS));
}

// A gate opened by something else does not open the parents' page.
TEST_F(ParentsPageTest, OnlyItsOwnGateOpensThePage) {
    Popups().ShowAgeCheckPopupWithAmplitudeEvent("From_elsewhere");
    TypeYear("1980");
    EXPECT_FALSE(Shown(PopupType::FOR_PARENTS));
}

TEST_F(ParentsPageTest, TheButtonDoesNothingWhileItsInterfaceIsHidden) {
    auto* animator = button->gameObject()->AddComponent<engine::Animator>();
    ASSERT_TRUE(animator->ParseController(kButtonAnimator, "parents_button.json"));
    button->animator = animator;
    Tap("ParentsButton");
    EXPECT_FALSE(Shown(PopupType::AGE_CHECK));
    ASSERT_TRUE(animator->Play("IDLE"));
    Tap("ParentsButton");
    EXPECT_TRUE(Shown(PopupType::AGE_CHECK));
}

TEST_F(ParentsPageTest, LinksAndSupportNeedTheirConnectionElseTheNoticeShowsOverThePage) {
    struct Case {
        const char* button;
        bool internet;
        bool server;
        std::vector<std::string> opened;
        bool notice;
    };
    const std::string rating = COLORBOOK_RATING_URL;
    const std::string privacy = COLORBOOK_PRIVACY_URL;
    // Rating and privacy need only the internet. Support needs the server too, so with internet
    // alone it gives the notice.
    for (const Case& c : {Case{"ParentsRate", true, true, {rating}, false},
                          Case{"ParentsRate", true, false, {rating}, false},
                          Case{"ParentsRate", false, false, {}, true},
                          Case{"ParentsPrivacy", true, false, {privacy}, false},
                          Case{"ParentsPrivacy", false, false, {}, true},
                          Case{"ParentsSupport", true, false, {}, true}}) {
        SCOPED_TRACE(std::string(c.button) + (c.internet ? " online" : " offline") +
                     (c.server ? " with server" : ""));
        opened.clear();
        SetOnline(true, true);
        OpenPage();
        // The connection changes only once the page is up, so the case tests the link itself and
        // not the way to the page.
        SetOnline(c.internet, c.server);
        Tap(c.button);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(Shown(PopupType::NO_INTERNET), c.notice);
        // A link that opens also closes the page, so the next case starts with no popup. After a
        // notice both popups are closed by hand, the notice first because it lies on top.
        EXPECT_EQ(Shown(PopupType::FOR_PARENTS), c.notice) << "the page stays under the notice";
        if (c.notice) {
            Tap("NoInternetOk");
            Tap("ParentsClose");
        }
    }
}

}  // namespace

}  // namespace game
