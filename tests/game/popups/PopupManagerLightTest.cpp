/*
 * Checks how the popup manager makes, stacks, hides and closes the real popups. Each test starts
 * in PopupFixture's first scene, with the popups made and hidden, and then changes something: the
 * priorities, the scene, the template list, or what is tapped or pressed. Stacking is read from
 * sibling indexes under the popup container, where a higher index is drawn later and so on top.
 * After a scene change two frames run before the new popups are looked at.
 */
#include "game/popups/PopupManagerLight.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/core/Messenger.h"
#include "game/events/PopupEvent.h"
#include "tests/game/popups/PopupFixture.h"

namespace game {

namespace {

using protocol::PopupType;

class PopupManagerLightTest : public PopupFixture {
protected:
    static int IndexOf(PopupType type) { return Popup(type)->transform().GetSiblingIndex(); }
    // Goes the way of a server answer: the views are laid over the stored priorities, so types not
    // listed keep theirs. The tests show a popup again after this before they read its new place.
    void SetPriorities(std::vector<protocol::PopupInfoView> views) {
        PopupsInfoStorage::Instance->OnPopupInfoRecived(views);
    }
};

TEST_F(PopupManagerLightTest, EveryPopupIsMadeHiddenOverTheSceneAndNamedByItsType) {
    ASSERT_NE(Popups().popupContainer.Get(), nullptr);
    for (const auto& [type, popup] : Popups().popupsCache) {
        ASSERT_NE(popup.Get(), nullptr);
        // The popup's own flag is tested, not activeInHierarchy, so a hidden container could not
        // make this pass.
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_EQ(popup->name(), "Popup:" + EnumExtensions::GetName(type));
        EXPECT_EQ(popup->parent(), Popups().popupContainer->gameObject());
    }
    EXPECT_TRUE(Popup(PopupType::AGE_CHECK));
    EXPECT_TRUE(Popup(PopupType::FOR_PARENTS));
    EXPECT_TRUE(Popup(PopupType::NO_INTERNET));
}

TEST_F(PopupManagerLightTest, PrioritiesPlaceShownPopupsAboveOrBelowEachOther) {
    const int count = static_cast<int>(Popups().popupContainer->gameObject()->children().size());
    // The test moves two popups; with at least one more, the top and the bottom are told apart
    // from merely above or below the other.
    ASSERT_GE(count, 3);
    SetPriorities({{PopupType::FOR_PARENTS, 2}, {PopupType::NO_INTERNET, 1}});
    Popups().ShowPopup(PopupType::FOR_PARENTS);
    Popups().ShowPopup(PopupType::NO_INTERNET);
    EXPECT_GT(IndexOf(PopupType::NO_INTERNET), IndexOf(PopupType::FOR_PARENTS))
        << "the smaller positive priority is drawn on top";
    EXPECT_EQ(Popups().TopPopup(), Popup(PopupType::NO_INTERNET));

    SetPriorities({{PopupType::FOR_PARENTS, 0}});
    Popups().ShowPopup(PopupType::FOR_PARENTS);
    EXPECT_EQ(IndexOf(PopupType::FOR_PARENTS), count - 1) << "0 or less always goes on top";

    // With 3 popups, priority 3 gives index 0 here, while priority 0 above gave index 2.
    SetPriorities({{PopupType::NO_INTERNET, count}});
    Popups().ShowPopup(PopupType::NO_INTERNET);
    EXPECT_EQ(IndexOf(PopupType::NO_INTERNET), 0) << "as many as the popups goes to the bottom";
    EXPECT_EQ(
        Popups().popupContainer->GetSiblingIndex(),
        static_cast<int>(Popups().popupContainer->gameObject()->parent()->children().size()) - 1)
        << "the popups are drawn over everything the scene has";
}

TEST_F(PopupManagerLightTest, ServerPrioritiesOverrideTypeByTypeAndUnknownTypesAreLogged) {
    PopupsInfoStorage& storage = *PopupsInfoStorage::Instance;
    EXPECT_EQ(storage.GetPopupPriority(PopupType::AGE_CHECK), 1) << "the scene's default";
    // Removed first, so the lookup finds nothing whatever the defaults hold; the answer is then
    // the fallback of 10.
    storage.popupsInfosCache.erase(PopupType::DEBUG_POPUP);
    EXPECT_EQ(storage.GetPopupPriority(PopupType::DEBUG_POPUP), 10) << "no entry at all";

    // A known type and a number outside the known ones come in the same answer: the first must be
    // taken although the second is refused. The empty answer that follows must change nothing.
    SetPriorities({{PopupType::DEBUG_POPUP, 3}, {static_cast<PopupType>(42), 1}});
    storage.OnPopupInfoRecived(std::nullopt);
    EXPECT_EQ(storage.GetPopupPriority(PopupType::DEBUG_POPUP), 3) << "a type without a default";
    EXPECT_EQ(storage.GetPopupPriority(PopupType::AGE_CHECK), 1) << "not mentioned, kept";
    EXPECT_FALSE(storage.popupsInfosCache.contains(static_cast<PopupType>(42)));
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "unknown popup type 42"), 1u);
}

TEST_F(PopupManagerLightTest, ASceneChangeHidesEveryPopupAndSaysWhenTheNewOnesExist) {
    int inited = 0;
    // The event comes while popupsInited is still false but the new popups already exist, so a
    // listener can reach them yet must not expect the flag to be set.
    Messenger<>::AddListener(POPUP_EVENTS::POPUPS_INITED, [&inited] {
        EXPECT_FALSE(Popups().popupsInited);
        EXPECT_FALSE(Popup(PopupType::FOR_PARENTS)->activeSelf());
        ++inited;
    });
    engine::GameObject* before = Popups().ShowPopup(PopupType::FOR_PARENTS);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(app.scenes().LoadScene(kSecondScene));
    input.Frame();
    input.Frame();
    EXPECT_EQ(inited, 1);
    EXPECT_TRUE(Popups().popupsInited);
    // The old pointer is only compared, not followed, because its popup belonged to the scene
    // before.
    EXPECT_NE(Popup(PopupType::FOR_PARENTS), before);
    EXPECT_FALSE(Shown(PopupType::FOR_PARENTS));
}

TEST_F(PopupManagerLightTest, AMissingTemplateShowsNothingAndSaysSo) {
    // Every kind has a template now: the next scene gets its popups from a list without one.
    std::erase_if(Popups().popups, [](const PopupManagerLight::PopupEntry& entry) {
        return entry.type == PopupType::DEBUG_POPUP;
    });
    ASSERT_TRUE(app.scenes().LoadScene(kSecondScene));
    input.Frame();
    input.Frame();
    EXPECT_EQ(Popups().ShowPopup(PopupType::DEBUG_POPUP), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "No popup DEBUG_POPUP in this scene"));
}

// The shade of a popup lies over the whole screen: a tap anywhere reaches no scene button.
TEST_F(PopupManagerLightTest, NothingUnderAPopupCanBeTapped) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    engine::GameObject* button =
        UiLayout::Element("Under", canvas, {0, 0}, {0, 0}, {200, 200}, {300, 300});
    int taps = 0;
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>()->AddClickListener([&taps] { ++taps; });
    Popups().ShowPopup(PopupType::NO_INTERNET);
    // The point lies inside the button, as the last tap of this test proves by counting. A count
    // of 0 here therefore means that the popup stopped the tap.
    input.Tap({200, 200});
    input.Frame();
    EXPECT_EQ(taps, 0);
    Tap("NoInternetOk");
    EXPECT_FALSE(Shown(PopupType::NO_INTERNET));
    input.Tap({200, 200});
    input.Frame();
    EXPECT_EQ(taps, 1);
}

TEST_F(PopupManagerLightTest, TheBackKeyClosesTheTopPopupOnlyAndOnceInHalfASecond) {
    Popups().ShowPopup(PopupType::FOR_PARENTS);
    Popups().ShowPopup(PopupType::NO_INTERNET);
    input.Key(engine::Key::ESCAPE);
    EXPECT_FALSE(Shown(PopupType::NO_INTERNET));
    EXPECT_TRUE(Shown(PopupType::FOR_PARENTS));
    for (int i = 0; i < 10; ++i) {
        input.Frame();
    }
    input.Key(engine::Key::ESCAPE);
    EXPECT_TRUE(Shown(PopupType::FOR_PARENTS)) << "within half a second of the last press";
    for (int i = 0; i < 20; ++i) {
        input.Frame();
    }
    // By now 30 frames have been run since the first press but only 20 since the second, so the
    // lock still holds. The 31 frames that follow without a press are enough to end it.
    input.Key(engine::Key::ESCAPE);
    EXPECT_TRUE(Shown(PopupType::FOR_PARENTS)) << "every press restarts the lock";
    for (int i = 0; i < 31; ++i) {
        input.Frame();
    }
    input.Key(engine::Key::ESCAPE);
    EXPECT_FALSE(Shown(PopupType::FOR_PARENTS));
}

}  // namespace

}  // namespace game
