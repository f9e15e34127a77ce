/*
 * Drives the palette strip with simulated drags, taps and bus messages, then checks which item is
 * in the middle, which colours were sent and what was stored. SetUp leaves the strip resting on
 * the pencil's item 7 with one colour already sent. Colours go out while the strip moves, but a
 * choice is stored only after it has come to rest, so the tests step frames before they look at
 * stored data. The index remembered for an instrument is shared state that some tests write
 * directly before they choose that instrument.
 */
#include "game/coloring/ColoringPalette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ScrollList.h"
#include "game/coloring/PaletteStripBuilder.h"
#include "game/events/PaletteEvents.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

using engine::LogType;

// Twenty items of 150 with gaps of 16 in a strip 1000 wide from x = 100: with item k in the
// middle, item i's centre is at x = 600 + (i - k) * 166.
constexpr float kStride = 166;
constexpr float kMiddleX = 600;
// The strip is 150 high from y = 100, so its middle line is at 100 + 75 = 175.
constexpr float kStripY = 175;
constexpr int32_t kChangedToolSettings = 15;
constexpr int32_t kChangePencilColor = 23;

class ColoringPaletteTest : public PaletteSceneTest {
protected:
    void SetUp() override {
        PaletteSceneTest::SetUp();
        strip = ui->Element("Strip", {100, 100, 1000, 150});
        // The strip is switched on only after Build has put its parts on it, and the two frames
        // then let it settle on the start item before a test looks.
        coloring = PaletteStripBuilder::Build(*strip);
        list = strip->GetComponent<engine::ScrollList>();
        strip->SetActive(true);
        Frames(2);
    }

    // The item whose middle is in the strip's middle, or -1 when none is exactly there.
    int CentredItem() const {
        // The distance to the middle comes back through the last argument. Under half a unit
        // counts as centred, which leaves room for float rounding after a scroll; having no holder
        // at all also gives -1.
        float distance = 0;
        engine::ScrollViewHolder* middle = list->GetViewsHolderClosestToViewportPoint(
            nullptr, nullptr, {0.5f, 0.5f}, 0.5f, distance);
        return middle && distance < 0.5f ? middle->itemIndex : -1;
    }
    // Measured from the selected item at the moment of the call, so it holds only while the strip
    // rests with that item in the middle. With item 7 selected, item 9 is at 600 + 2 * 166 = 932.
    engine::Vector2 ItemPosition(int item) const {
        return {kMiddleX + static_cast<float>(item - coloring->selectedIndex()) * kStride, kStripY};
    }
    // Stands in for a tap on a tool button by sending the same kind of message, then gives the
    // palette a frame to show the instrument's items.
    void Choose(INSTRUMENT_TYPE type) {
        Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, type);
        Frames(1);
    }
    // Needs at least one received colour, because back() on an empty vector is undefined.
    const InstrumentColorView& LastColor() const { return events->colors.back(); }

    engine::GameObject* strip = nullptr;
    ColoringPalette* coloring = nullptr;
    engine::ScrollList* list = nullptr;
};

TEST_F(ColoringPaletteTest, StartsOnTheStartItemAndSendsItsColourOnce) {
    // An ASSERT, because LastColor() below reads the last element.
    ASSERT_EQ(events->colors.size(), 1u);
    EXPECT_EQ(LastColor().type, INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 7));
    EXPECT_EQ(CentredItem(), 7);
    EXPECT_EQ(coloring->selectedIndex(), 7);
    EXPECT_EQ(coloring->lastClickedInstrumentsIndexesCache.at(INSTRUMENT_TYPE::PENCIL), 7);
    EXPECT_EQ(list->itemsCount(), 20);
    EXPECT_TRUE(log.Contains(LogType::LOG, "palette adpter reset items starts..."));
    // A strip at rest must not send its colour again, nor count its start item as a choice.
    Frames(5);
    EXPECT_EQ(events->colors.size(), 1u);
    EXPECT_TRUE(StoredAnalytics().empty());
}

TEST_F(ColoringPaletteTest, SwipingChangesTheColourAsEachItemCrossesTheMiddle) {
    // The finger goes 518 to the left, and 518 / 166 is a little over 3, so items 8, 9 and 10
    // reach the middle. A step of 518 / 26, about 20, is far shorter than a stride, so no step can
    // jump over an item.
    input->Drag({900, kStripY}, {382, kStripY}, 26);
    // The drag itself moved three items along; the release may carry it further.
    for (size_t i = 1; i < events->colors.size(); ++i) {
        // Entry 0 is the start item's colour, sent before the drag. Entry i therefore belongs to
        // item 7 + i, for example entry 3 to item 10.
        EXPECT_EQ(events->colors[i].color,
                  TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 7 + static_cast<int>(i)))
            << "each item in turn, none skipped or repeated";
    }
    // The start colour plus the three items the drag passed; the release may add more.
    EXPECT_GE(events->colors.size(), 4u);
    EXPECT_TRUE(StoredAnalytics().empty()) << "nothing is chosen while the strip moves";

    Frames(300);
    // Where the strip stops after the release is not fixed here, so the index is read back and the
    // other results are compared with it.
    const int settled = coloring->selectedIndex();
    EXPECT_EQ(CentredItem(), settled);
    EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, settled));
    EXPECT_EQ(StoredAnalytics(), std::vector<std::string>{"15:PENCIL_" + std::to_string(settled)});
    EXPECT_EQ(StoredActions(), std::vector<int32_t>{kChangePencilColor});
}

TEST_F(ColoringPaletteTest, ATapScrollsTheItemToTheMiddleInHalfASecondThenRecordsOnce) {
    input->Tap(ItemPosition(9));
    // The two waits lie on either side of the scroll's end: after 22 frames it is still under way,
    // after 34 it has arrived and the choice is stored.
    Frames(22);
    EXPECT_NE(CentredItem(), 9);
    EXPECT_TRUE(StoredAnalytics().empty());
    Frames(12);
    EXPECT_EQ(CentredItem(), 9);
    EXPECT_EQ(StoredAnalytics(), std::vector<std::string>{"15:PENCIL_9"});
    EXPECT_EQ(StoredActions(), std::vector<int32_t>{kChangePencilColor});
    // Resting on the chosen item must not store it a second time.
    Frames(60);
    EXPECT_EQ(StoredAnalytics().size(), 1u);
    // The start colour, then item 8 on the way and item 9 at the end. Passing an item sends its
    // colour, although only the last one is recorded.
    ASSERT_EQ(events->colors.size(), 3u);
    EXPECT_EQ(events->colors[1].color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 8));
    EXPECT_EQ(events->colors[2].color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 9));
}

TEST_F(ColoringPaletteTest, ADragIsNoTapAndAFrozenStripWakesOnAPress) {
    input->Down(ItemPosition(9));
    // A shift of 30 is less than half a stride (83), so item 7 stays nearest to the middle and the
    // strip returns to it.
    input->Move(ItemPosition(9) + engine::Vector2{30, 0});
    input->Up(ItemPosition(9) + engine::Vector2{30, 0});
    Frames(60);
    EXPECT_EQ(coloring->selectedIndex(), 7) << "a short drag settles back";
    EXPECT_EQ(StoredAnalytics(), std::vector<std::string>{"15:PENCIL_7"})
        << "the settled item is the choice, not the one under the finger";

    coloring->paletteParams()->FreezeScroll();
    EXPECT_FALSE(list->dragEnabled());
    // The press alone must make the strip draggable again, before any move or release.
    input->Down(ItemPosition(8));
    EXPECT_TRUE(list->dragEnabled());
    EXPECT_TRUE(coloring->click);
}

// Near an end the list keeps fewer views on one side, so the view at the middle position among
// them is not the middle item.
TEST_F(ColoringPaletteTest, NearTheStartASettledStripRecordsTheItemInTheMiddle) {
    // Written directly, so that choosing the marker centres item 1 as if it had been picked
    // earlier.
    coloring->lastClickedInstrumentsIndexesCache[INSTRUMENT_TYPE::MARKER] = 1;
    Choose(INSTRUMENT_TYPE::MARKER);
    ASSERT_EQ(CentredItem(), 1);
    // Again less than half a stride, so the strip has to settle on the same item and record that
    // one.
    input->Drag({kMiddleX, kStripY}, {kMiddleX + 30, kStripY}, 1);
    Frames(60);
    EXPECT_EQ(CentredItem(), 1);
    EXPECT_EQ(StoredAnalytics(), std::vector<std::string>{"15:MARKER_1"});
}

TEST_F(ColoringPaletteTest, SwitchingInstrumentAndBackReturnsToItsLastColour) {
    input->Tap(ItemPosition(9));
    Frames(40);
    Choose(INSTRUMENT_TYPE::MARKER);
    EXPECT_EQ(LastColor().type, INSTRUMENT_TYPE::MARKER);
    // The marker has no remembered item yet, so it opens on start item 7 and not on the pencil's
    // 9.
    EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 7));
    Choose(INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(LastColor().type, INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 9));
    EXPECT_EQ(CentredItem(), 9);

    const size_t sent = events->colors.size();
    Choose(INSTRUMENT_TYPE::PENCIL);
    Frames(2);
    EXPECT_EQ(events->colors.size(), sent) << "the same instrument again changes nothing";
}

TEST_F(ColoringPaletteTest, NearEitherEndTheListJumpsToThatEndFirst) {
    struct Case {
        int index;
        int count;
        // Empty when the item is far enough from both ends to need no jump.
        std::optional<float> jump;
    };
    // Position 0 is the end with the last items and 1 the end with the first. Of 20 items, 16 to
    // 19 jump to 0 and 0 to 4 jump to 1, while 5 and 15 are just outside. In a list of 6, item 2
    // is near both ends and the last end wins.
    const Case cases[] = {{19, 20, 0.0f},        {16, 20, 0.0f}, {15, 20, std::nullopt},
                          {5, 20, std::nullopt}, {4, 20, 1.0f},  {0, 20, 1.0f},
                          {2, 6, 0.0f},          {1, 6, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColoringPalette::EndJumpFor(c.index, c.count), c.jump)
            << "item " << c.index << " of " << c.count;
    }
}

TEST_F(ColoringPaletteTest, RememberedItemsAtTheEndsAreCentred) {
    for (int item : {19, 0}) {
        coloring->lastClickedInstrumentsIndexesCache[INSTRUMENT_TYPE::MARKER] = item;
        Choose(INSTRUMENT_TYPE::MARKER);
        EXPECT_EQ(CentredItem(), item);
        EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, item));
        // Back to the pencil, since choosing the instrument already shown changes nothing and the
        // second pass would be ignored.
        Choose(INSTRUMENT_TYPE::PENCIL);
    }
    // A start index beyond a short palette lands on its last item.
    palette->storage->InstrumentStartIndex = 50;
    // The spray has no remembered item, so the start index decides: 50 is cut down to 2, the last
    // of three.
    palette->Fill(INSTRUMENT_TYPE::SPRAY, 3);
    Choose(INSTRUMENT_TYPE::SPRAY);
    EXPECT_EQ(CentredItem(), 2);
    EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::SPRAY, 2));
}

TEST_F(ColoringPaletteTest, TextureInstrumentsSendTheirTextures) {
    Choose(INSTRUMENT_TYPE::WALLPAPER);
    EXPECT_EQ(LastColor().type, INSTRUMENT_TYPE::WALLPAPER);
    // Compared as textures, not colours; neither instrument has been chosen before, so both open
    // on start item 7.
    EXPECT_EQ(LastColor().texture, palette->storage->tileBrushPaintingTextureMapping[7]);
    Choose(INSTRUMENT_TYPE::SPARKLES);
    EXPECT_EQ(LastColor().type, INSTRUMENT_TYPE::SPARKLES);
    EXPECT_EQ(LastColor().texture, palette->storage->sparklesPaintingTextureMapping[7]);
}

TEST_F(ColoringPaletteTest, ANewPaletteIsShownAndItsMiddleColourSent) {
    // This edits the storage in place. The REFRESH message below is what makes the strip read it
    // again.
    InstrumentModel& pencil = palette->storage->instrumentsCache[INSTRUMENT_TYPE::PENCIL];
    pencil.colors.resize(5);
    // A colour of its own for the new last item, so that the check at the end proves the changed
    // palette was read.
    pencil.colors[4].hexColor = "123456";
    Messenger<>::Broadcast(PALETTE_EVENTS::REFRESH);
    Frames(1);
    EXPECT_EQ(list->itemsCount(), 5);
    EXPECT_EQ(CentredItem(), 4) << "the remembered item 7 is gone; the last one stands in";
    EXPECT_EQ(LastColor().color, ColorModel("123456").GetColor());
}

TEST_F(ColoringPaletteTest, AnInstrumentWithoutPaletteShowsNothing) {
    palette->storage->instrumentsCache.erase(INSTRUMENT_TYPE::FILL);
    const size_t sent = events->colors.size();
    Choose(INSTRUMENT_TYPE::FILL);
    Frames(2);
    // The text is compared as it stands, so it has to change together with the logged message.
    EXPECT_TRUE(log.Contains(
        LogType::ERROR,
        "Instrument cache dousn't contain that instrument type!, instrumentType=FILL"));
    EXPECT_EQ(list->itemsCount(), 0);
    EXPECT_EQ(events->colors.size(), sent);
    // A tap on the empty strip finds no item and must store nothing.
    input->Tap({kMiddleX, kStripY});
    Frames(40);
    EXPECT_TRUE(StoredAnalytics().empty());

    // The empty list must not spoil the strip for the next instrument: the pencil comes back on
    // item 7.
    Choose(INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(LastColor().color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 7));
}

}  // namespace

}  // namespace game
