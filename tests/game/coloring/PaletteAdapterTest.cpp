/*
 * Drives the palette strip through its scroll list and checks what the visible swatches show.
 * SetUp() builds and activates the strip, Choose() announces an instrument as a tap in the bar
 * would, and View() fetches the holder showing a given item. Holders are recycled between items
 * and instruments, so the tests also check that nothing of a former item stays behind.
 */
#include "game/coloring/PaletteAdapter.h"

#include <gtest/gtest.h>

#include "engine/ui/ScrollList.h"
#include "game/coloring/PaletteStripBuilder.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

using engine::LogType;

class PaletteAdapterTest : public PaletteSceneTest {
protected:
    void SetUp() override {
        PaletteSceneTest::SetUp();
        strip = ui->Element("Strip", {100, 100, 1000, 150});
        // Building adds the list and the adapter, so they can be fetched only afterwards, and the
        // strip is activated last.
        PaletteStripBuilder::Build(*strip);
        list = strip->GetComponent<engine::ScrollList>();
        adapter = strip->GetComponent<PaletteAdapter>();
        strip->SetActive(true);
        Frames(2);
    }
    // The frame after the broadcast gives the list time to show the new instrument's items.
    void Choose(INSTRUMENT_TYPE type) {
        Messenger<INSTRUMENT_TYPE>::Broadcast(TOOLS_EVENTS::TOOLS_CLICKED, type);
        Frames(1);
    }
    // The item must be on screen: the result is dereferenced unchecked. Tests stay near item 7 for
    // that reason.
    PaletteViewHolder& View(int item) const {
        return *static_cast<PaletteViewHolder*>(list->GetItemViewsHolderIfVisible(item));
    }

    engine::GameObject* strip = nullptr;
    engine::ScrollList* list = nullptr;
    PaletteAdapter* adapter = nullptr;
};

TEST_F(PaletteAdapterTest, ColourItemsShowTheirColourInTheSwatchShape) {
    PaletteViewHolder& view = View(7);
    // No instrument has been chosen yet, so the strip shows the pencil's colours.
    EXPECT_EQ(view.color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 7));
    EXPECT_EQ(view.tileTexture, nullptr);
    ASSERT_TRUE(view.img);
    EXPECT_EQ(view.img->color(), view.color);
    EXPECT_EQ(view.img->sprite(), adapter->Parameters.swatchShape);
    // Lets the colour be drawn even when there is no swatch shape.
    EXPECT_TRUE(view.img->drawWithoutSprite());
    ASSERT_TRUE(view.magicImg);
    EXPECT_FALSE(view.magicImg->gameObject()->activeSelf());
}

TEST_F(PaletteAdapterTest, TextureItemsShowTheirTextureAndSparklesTheirMarker) {
    struct Case {
        INSTRUMENT_TYPE type;
        // Refers to the storage's own table, so it is valid only while the palette lives.
        const std::vector<std::shared_ptr<engine::Texture>>& textures;
        bool marker;
    };
    const Case cases[] = {
        {INSTRUMENT_TYPE::WALLPAPER, palette->storage->tileBrushPaintingTextureMapping, false},
        {INSTRUMENT_TYPE::SPARKLES, palette->storage->sparklesPaintingTextureMapping, true},
    };
    for (const Case& c : cases) {
        Choose(c.type);
        // Item 7 and its neighbours are visible without scrolling.
        for (int item : {6, 7, 8}) {
            SCOPED_TRACE(EnumExtensions::GetName(c.type) + " item " + std::to_string(item));
            PaletteViewHolder& view = View(item);
            EXPECT_EQ(view.tileTexture, c.textures[static_cast<size_t>(item)]);
            ASSERT_TRUE(view.img->sprite());
            EXPECT_EQ(view.img->sprite()->texture(), view.tileTexture);
            // White shows the texture untinted and clears the colour that the recycled view had
            // before.
            EXPECT_EQ(view.img->color(), engine::Color::White());
            EXPECT_EQ(view.magicImg->gameObject()->activeSelf(), c.marker);
        }
    }
    // Back to colours, the recycled views lose their textures and markers.
    Choose(INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(View(7).tileTexture, nullptr);
    EXPECT_EQ(View(7).img->sprite(), adapter->Parameters.swatchShape);
    EXPECT_FALSE(View(7).magicImg->gameObject()->activeSelf());
}

// Scripts tap a swatch by the item it shows, so a recycled view takes its new item's name.
TEST_F(PaletteAdapterTest, EachShownSwatchIsNamedAfterItsItem) {
    // Both ends and then the middle, so that views are reused for different items.
    for (float position : {0.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(position);
        list->SetNormalizedPosition(position);
        Frames(1);
        ASSERT_GT(list->visibleItemsCount(), 0);
        for (int visible = 0; visible < list->visibleItemsCount(); ++visible) {
            // This index counts the views on screen, while itemIndex is the position in the
            // palette; after scrolling the two differ.
            const engine::ScrollViewHolder* view = list->GetItemViewsHolder(visible);
            EXPECT_EQ(view->root->name(), "Swatch:" + std::to_string(view->itemIndex));
        }
    }
}

TEST_F(PaletteAdapterTest, ATextureIdOutsideTheTablesLeavesTheItemWithoutSprite) {
    // Id 99 lies outside the table of 20. It is planted before the wallpaper is chosen, so the
    // strip meets it while filling its views.
    palette->storage->instrumentsCache[INSTRUMENT_TYPE::WALLPAPER].paintingTextures[7] =
        PaintingTextureModel(99);
    Choose(INSTRUMENT_TYPE::WALLPAPER);
    EXPECT_EQ(View(7).tileTexture, nullptr);
    EXPECT_EQ(View(7).img->sprite(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::ERROR,
                             "You try to get texure by incorrect id! id=99, "
                             "maxCountTileBrushTextures=20"));
    // One bad id must not spoil its neighbours.
    EXPECT_EQ(View(8).img->sprite()->texture(),
              palette->storage->tileBrushPaintingTextureMapping[8]);
}

}  // namespace

}  // namespace game
