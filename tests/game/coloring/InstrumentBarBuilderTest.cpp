/*
 * Builds the bar of instrument buttons in a test scene and acts on it from outside, with taps at
 * screen points and with palette messages. Build() makes the bar and runs a frame, then helpers
 * turn the state of the toggles and frames into lists of flags, so one comparison with Only(i)
 * shows both that instrument i is chosen and that no other is. The same choice is then looked for
 * in the line config, the recorded tool events and the stored preferences. Position i means the
 * same instrument in kBrushes, kInstruments and the bar's buttons, frames and indicators.
 */
#include "game/coloring/InstrumentBarBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/paint/Brushes.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

using engine::Preferences;

// The line's name and also the preference key under which the chosen brush is stored, so the tests
// can plant a choice or read one back.
constexpr char kKey[] = "LineConfig";
// Kept in the order of InstrumentBarBuilder::kInstruments; a change of order in one needs the same
// change in the other.
const char* const kBrushes[] = {"pencil", "marker",    "spray",   "paintbrush",
                                "fill",   "wallpaper", "sparkles"};

// A tall bar of 260 x 1190 at (40, 200): seven slots of 170 from the top.
class InstrumentBarBuilderTest : public PaletteSceneTest {
protected:
    void SetUp() override {
        PaletteSceneTest::SetUp();
        // Set before any bar is built, because the remembered brush is looked up under this name.
        line->name = kKey;
    }

    // Into an active bar, or into one that wakes afterwards as a scene's objects do.
    InstrumentBar Build(
        const std::map<INSTRUMENT_TYPE, std::shared_ptr<engine::Sprite>>& icons = {},
        bool activeBar = true) {
        // With activeBar false the parts are added to an inactive object and wake only at the
        // second SetActive; with true they wake while the bar is still being built. The result has
        // to be the same both ways.
        barObject = ui->Element("InstrumentBar", {40, 200, 260, 1190});
        barObject->SetActive(activeBar);
        InstrumentBar built = InstrumentBarBuilder::Build(*barObject, line, icons);
        barObject->SetActive(true);
        // Start-up work that waits for a frame is done before a test looks at the bar.
        Frames(1);
        return built;
    }
    // The cast is unchecked, so the component must sit on an object with a RectTransform.
    static engine::Rect ScreenRect(const engine::Component* component) {
        return static_cast<engine::RectTransform&>(component->transform()).WorldRect();
    }
    static engine::Vector2 Centre(const engine::Component* component) {
        const engine::Rect r = ScreenRect(component);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Flags come in button order. The toggle is read without a null check, so a button lacking one
    // on its own object would crash the test instead of failing it.
    static std::vector<bool> TogglesOn(const InstrumentBar& bar) {
        std::vector<bool> on;
        for (const ChangeBrushOnClickController* button : bar.buttons) {
            on.push_back(button->GetComponent<engine::Toggle>()->isOn());
        }
        return on;
    }
    // Reads the frame object's own active flag, which does not depend on whether its parents are
    // active.
    static std::vector<bool> FramesShown(const InstrumentBar& bar) {
        std::vector<bool> shown;
        for (const FrameController* frame : bar.frames) {
            shown.push_back(frame->gameObject()->activeSelf());
        }
        return shown;
    }
    // The flags expected when one instrument is chosen: Only(2) is true at position 2 and false at
    // the other six. The index must be below 7.
    static std::vector<bool> Only(size_t index) {
        std::vector<bool> flags(7, false);
        flags[index] = true;
        return flags;
    }

    std::shared_ptr<engine::LineConfig> line = std::make_shared<engine::LineConfig>();
    engine::GameObject* barObject = nullptr;
};

// The sizes are asserted first, since the loop indexes all three lists up to 6.
TEST_F(InstrumentBarBuilderTest, SevenBigButtonsStackedInTheBarInOrder) {
    InstrumentBar bar = Build();
    ASSERT_EQ(bar.buttons.size(), 7u);
    ASSERT_EQ(bar.frames.size(), 7u);
    ASSERT_EQ(bar.indicators.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(kBrushes[i]);
        const ChangeBrushOnClickController* button = bar.buttons[i];
        EXPECT_EQ(button->instrumentType, InstrumentBarBuilder::kInstruments[i]);
        EXPECT_EQ(button->brush, engine::Brushes::Find(kBrushes[i]));
        EXPECT_EQ(bar.frames[i]->instrumentType, button->instrumentType);
        EXPECT_EQ(bar.indicators[i]->type, button->instrumentType);
        const engine::Rect r = ScreenRect(button);
        // The shorter side decides whether a finger can hit the button.
        EXPECT_GE(std::min(r.width, r.height), InstrumentBarBuilder::kMinTouchSize);
        // The limits are the bar's own edges: 40 + 260 = 300 across and 200 + 1190 = 1390 up.
        EXPECT_GE(r.x, 40);
        EXPECT_LE(r.x + r.width, 300);
        EXPECT_GE(r.y, 200);
        EXPECT_LE(r.y + r.height, 1390);
        if (i > 0) {
            // Screen y grows upwards, so a button's top edge must lie under the bottom edge of the
            // previous one. The strict comparison also asks for a gap between them.
            EXPECT_LT(r.y + r.height, ScreenRect(bar.buttons[i - 1]).y) << "below the one before";
        }
    }
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "less than a finger needs"), 0u);
}

TEST_F(InstrumentBarBuilderTest, EachTapChoosesItsInstrumentAloneAndStoresIt) {
    InstrumentBar bar = Build();
    // The repeated 6 taps an instrument that is already chosen, where a plain toggle would switch
    // off. Ending on 1 makes marker the brush expected in the preferences.
    for (size_t i : {3u, 0u, 6u, 6u, 1u}) {
        SCOPED_TRACE(kBrushes[i]);
        // The tap lands 60 units left of the centre, so the button has to react across its width
        // and not just in the middle.
        input->Tap(Centre(bar.buttons[i]) - engine::Vector2{60, 0});
        EXPECT_EQ(line->brush, engine::Brushes::Find(kBrushes[i]));
        EXPECT_EQ(events->tools.back(), InstrumentBarBuilder::kInstruments[i]);
        EXPECT_EQ(TogglesOn(bar), Only(i)) << "a second tap leaves it on";
        EXPECT_EQ(FramesShown(bar), Only(i));
        for (size_t j = 0; j < 7; ++j) {
            const ChangeBrushOnClickController* button = bar.buttons[j];
            // The chosen button is wider by exactly its growth and the others are back at their
            // default width, so growth must not add up over repeated taps.
            EXPECT_EQ(
                button->selfTransform->sizeDelta().x,
                button->defaultSizeDeltaX + (j == i ? button->toGrowInstrumentWhenClicked : 0));
        }
    }
    // Five taps give five events, so tapping the chosen instrument again is announced too.
    EXPECT_EQ(events->tools.size(), 5u);
    // Reloading first makes the check cover the stored value and not just the one held in memory.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString(kKey), "marker");
}

TEST_F(InstrumentBarBuilderTest, StartsFromTheRememberedBrushOrThePencil) {
    // A stored name that is a known brush wins over the brush on the line: with spray stored and
    // pencil on the line, position 2 is selected.
    struct Case {
        const char* stored;
        const char* lineBrush;
        size_t selected;
    };
    const Case cases[] = {
        {"spray", "pencil", 2},
        {"", nullptr, 0},         // a fresh canvas gets the pencil
        {"", "fill", 4},          // nothing stored: the canvas's brush
        {"crayon", "marker", 1},  // no such brush: the canvas's brush
    };
    for (bool activeBar : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.stored) + (activeBar ? " in an active bar" : ""));
            // Both sources are set afresh for each case, because building a bar may change them.
            Preferences::SetString(kKey, c.stored);
            line->brush = c.lineBrush ? engine::Brushes::Find(c.lineBrush) : nullptr;
            InstrumentBar bar = Build({}, activeBar);
            EXPECT_EQ(bar.selected, InstrumentBarBuilder::kInstruments[c.selected]);
            EXPECT_EQ(line->brush, engine::Brushes::Find(kBrushes[c.selected]));
            EXPECT_EQ(TogglesOn(bar), Only(c.selected));
            EXPECT_EQ(FramesShown(bar), Only(c.selected));
            // Picking the starting instrument is not a tap, so no tool event may be sent for it.
            EXPECT_TRUE(events->tools.empty());
            // Destroyed at once, so that the next case does not run beside this case's bar.
            barObject->DestroyNow();
        }
    }
    // The last case stored crayon, so this reads what the final build left in its place.
    EXPECT_EQ(Preferences::GetString(kKey), "") << "the name that is no brush is forgotten";
}

TEST_F(InstrumentBarBuilderTest, IconsWhereGivenPlainColoursElseAndLiveIndicators) {
    auto icon = engine::Sprite::Create(std::make_shared<engine::Texture>("pencil_icon", 8, 8));
    // A null icon for the fill must count as no icon, just like the marker's absence from the map.
    InstrumentBar bar = Build({{INSTRUMENT_TYPE::PENCIL, icon}, {INSTRUMENT_TYPE::FILL, nullptr}});
    auto body = [&](size_t i) {
        return bar.buttons[i]->gameObject()->FindChild("Body")->GetComponent<engine::Image>();
    };
    EXPECT_EQ(body(0)->sprite(), icon);
    // White leaves the icon's own colours untinted.
    EXPECT_EQ(body(0)->color(), engine::Color::White());
    for (size_t i : {1u, 4u}) {
        EXPECT_EQ(body(i)->sprite(), nullptr);
        EXPECT_TRUE(body(i)->drawWithoutSprite());
        EXPECT_NE(body(i)->color(), engine::Color::White());
    }

    // The indicator starts with item 7 of the marker's test palette, before any colour message has
    // been sent.
    EXPECT_EQ(bar.indicators[1]->colorImage->color(),
              TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 7));
    const engine::Color red{1, 0, 0, 1};
    // One message has two receivers here: the marker's indicator and the line.
    Messenger<InstrumentColorView>::Broadcast(
        COLORS_EVENT::COLORS_CHANGED, InstrumentColorView{INSTRUMENT_TYPE::MARKER, red, nullptr});
    EXPECT_EQ(bar.indicators[1]->colorImage->color(), red);
    EXPECT_EQ(line->color, red) << "the bar hands the choice to the canvas";
}

// A red dot on a red page would vanish without a light rim of its own.
TEST_F(InstrumentBarBuilderTest, EachColourDotLiesOnALightRingDrawnUnderIt) {
    InstrumentBar bar = Build();
    const engine::Color red{1, 0, 0, 1};
    Messenger<InstrumentColorView>::Broadcast(
        COLORS_EVENT::COLORS_CHANGED, InstrumentColorView{INSTRUMENT_TYPE::MARKER, red, nullptr});
    for (const InstrumentColorController* indicator : bar.indicators) {
        engine::GameObject* ringObject =
            indicator->gameObject()->parent()->FindChild("IndicatorRing");
        ASSERT_NE(ringObject, nullptr) << indicator->gameObject()->parent()->name();
        const auto* ring = ringObject->GetComponent<engine::Image>();
        ASSERT_NE(ring, nullptr);
        // Siblings are drawn in index order, so the lower index lies underneath.
        EXPECT_LT(ringObject->transform().GetSiblingIndex(),
                  indicator->transform().GetSiblingIndex())
            << "the ring is drawn first";
        // The darkest channel must still reach 0.9, which admits only colours close to white.
        EXPECT_GE(std::min({ring->color().r, ring->color().g, ring->color().b}), 0.9f);
        EXPECT_EQ(ring->color().a, 1);
        const engine::Rect dot = ScreenRect(indicator);
        const engine::Rect rim = ScreenRect(ring);
        // The ring must stick out by a tenth of the dot's width on all four sides: a dot 40 wide
        // needs at least 4 units each way, so a ring at least 48 wide.
        const float margin = dot.width * 0.1f;
        EXPECT_LE(rim.x, dot.x - margin);
        EXPECT_LE(rim.y, dot.y - margin);
        EXPECT_GE(rim.x + rim.width, dot.x + dot.width + margin);
        EXPECT_GE(rim.y + rim.height, dot.y + dot.height + margin);
    }
}

}  // namespace

}  // namespace game
