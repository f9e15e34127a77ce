/*
 * Checks that UIScaler stretches an item to the size of its frame and that the UIReverseScaler
 * elements below the item take the inverse scale. The last stretch is kept in the static
 * UIReverseScaler::scale, where elements made later pick it up. That value and the messenger's
 * listeners outlive a single test, so the fixture resets both before and after each one.
 */
#include "game/screen/UIScaler.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessengerInternal.h"
#include "game/screen/UIReverseScaler.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;

RectTransform& RectOf(GameObject* object) {
    return dynamic_cast<RectTransform&>(object->transform());
}

// Both kinds of scaler are expected to leave z at exactly 0, while x and y come from divisions and
// get a tolerance.
void ExpectScale(const engine::Transform& transform, float x, float y) {
    EXPECT_NEAR(transform.localScale().x, x, 1e-5f);
    EXPECT_NEAR(transform.localScale().y, y, 1e-5f);
    EXPECT_EQ(transform.localScale().z, 0);
}

// A 1000 x 600 frame whose scaler stretches a 500 x 400 item to fill it.
class UIScalerTest : public ::testing::Test {
protected:
    UIScalerTest() {
        MessengerInternal::Reset();
        UIReverseScaler::scale.reset();
        RectOf(frame).SetSizeDelta({1000, 600});
        RectOf(itemObject).SetSizeDelta({500, 400});
        scaler = frame->AddComponent<UIScaler>();
        scaler->item = &RectOf(itemObject);
    }
    ~UIScalerTest() override {
        UIReverseScaler::scale.reset();
        MessengerInternal::Reset();
    }

    UIReverseScaler* AddReverseScaler(const char* name) {
        return GameObject::Create<RectTransform>(name, itemObject)->AddComponent<UIReverseScaler>();
    }

    // Members initialise in this order: the application has to exist before the objects are
    // created, and frame before itemObject names it as parent.
    engine::Application app;
    LogCapture log;
    GameObject* frame = GameObject::Create<RectTransform>("frame");
    GameObject* itemObject = GameObject::Create<RectTransform>("item", frame);
    UIScaler* scaler = nullptr;
};

TEST_F(UIScalerTest, StretchesTheItemAndCounterScalesItsElements) {
    UIReverseScaler* icon = AddReverseScaler("icon");
    scaler->Scale();

    // 1000 / 500 gives 2 and 600 / 400 gives 1.5, so the icon ends at 1 / 2 and 1 / 1.5.
    ExpectScale(itemObject->transform(), 2, 1.5f);
    ExpectScale(icon->transform(), 0.5f, 1 / 1.5f);
    ASSERT_TRUE(UIReverseScaler::scale.has_value());
    EXPECT_NEAR(UIReverseScaler::scale->x, 2, 1e-5f);
    EXPECT_NEAR(UIReverseScaler::scale->y, 1.5f, 1e-5f);
}

TEST_F(UIScalerTest, ACounterScalerMadeLaterTakesTheRememberedStretchAtOnce) {
    scaler->Scale();
    UIReverseScaler* late = AddReverseScaler("late");
    ExpectScale(late->transform(), 0.5f, 1 / 1.5f);

    // Without a remembered stretch a new counter-scaler keeps its scale.
    UIReverseScaler::scale.reset();
    UIReverseScaler* fresh = AddReverseScaler("fresh");
    EXPECT_EQ(fresh->transform().localScale().x, 1);
}

TEST_F(UIScalerTest, ACounterScalerRemovedFromItsObjectNoLongerListens) {
    UIReverseScaler* removed = AddReverseScaler("removed");
    UIReverseScaler* kept = AddReverseScaler("kept");
    GameObject* removedObject = removed->gameObject();
    removedObject->DestroyComponentNow(removed);
    scaler->Scale();
    EXPECT_EQ(removedObject->transform().localScale().x, 1);
    ExpectScale(kept->transform(), 0.5f, 1 / 1.5f);
}

TEST_F(UIScalerTest, AnItemWithoutSizeIsLeftAlone) {
    // A width of 0 would mean dividing 1000 by 0. This call and the one with a null item each log
    // one warning, hence the two counted below.
    RectOf(itemObject).SetSizeDelta({0, 400});
    scaler->Scale();
    EXPECT_EQ(itemObject->transform().localScale().x, 1);
    EXPECT_FALSE(UIReverseScaler::scale.has_value());

    scaler->item = nullptr;
    scaler->Scale();
    EXPECT_EQ(log.Count(engine::LogType::WARNING), 2u);
}

}  // namespace

}  // namespace game
