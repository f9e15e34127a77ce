/*
 * Builds a palette strip inside a bare interface element and checks swatch layout, the thin-strip
 * warning, the click sound and the way the strip works with the instrument bar. The palette
 * storage comes from the base fixture, with its default of 20 items and start index 7, so expected
 * colours and textures follow from an instrument and an item number. BuildStrip has to run before
 * Middle or coloring(), since both look components up on the strip it stores. Taps are given in
 * canvas coordinates worked out from the strip's rectangle.
 */
#include "game/coloring/PaletteStripBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/paint/Brushes.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "game/audio/AudioScript.h"
#include "game/coloring/InstrumentBarBuilder.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

class PaletteStripBuilderTest : public PaletteSceneTest {
protected:
    ColoringPalette* BuildStrip(engine::Rect at,
                                std::shared_ptr<engine::AudioClip> clickSound = nullptr) {
        // The palette is built before the strip is activated, and two frames pass before a test
        // reads the item views.
        strip = ui->Element("Strip", at);
        ColoringPalette* palette = PaletteStripBuilder::Build(*strip, std::move(clickSound));
        strip->SetActive(true);
        Frames(2);
        return palette;
    }
    // Relies on the selected item being in view: the holder is dereferenced without a check, so
    // call it after BuildStrip.
    PaletteViewHolder& Middle() const {
        return *static_cast<PaletteViewHolder*>(
            strip->GetComponent<engine::ScrollList>()->GetItemViewsHolderIfVisible(
                coloring()->selectedIndex()));
    }
    ColoringPalette* coloring() const { return strip->GetComponent<ColoringPalette>(); }

    engine::GameObject* strip = nullptr;
};

TEST_F(PaletteStripBuilderTest, SwatchesAreSquareAsThickAsTheStripWithTheirPartsInPlace) {
    ColoringPalette* palette = BuildStrip({100, 100, 1000, 150});
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->startIntrumentType, INSTRUMENT_TYPE::PENCIL);
    PaletteViewHolder& view = Middle();
    const engine::Rect r = static_cast<engine::RectTransform&>(view.root->transform()).WorldRect();
    EXPECT_FLOAT_EQ(r.width, 150);
    EXPECT_FLOAT_EQ(r.height, 150);
    // The strip runs from x = 100 to 1100, which puts its middle at 100 + 1000 / 2 = 600.
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 600) << "the start item is in the middle";
    EXPECT_EQ(view.img.Get(),
              view.root->children()[0]->children()[0]->GetComponent<engine::Image>());
    EXPECT_EQ(view.magicImg.Get(), view.root->children()[3]->GetComponent<engine::Image>());
    EXPECT_FALSE(view.soundUI) << "no click sound, no sound component";
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "less than a finger needs"), 0u);
}

TEST_F(PaletteStripBuilderTest, AThinStripIsReported) {
    BuildStrip({100, 100, 1000, 60});
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "less than a finger needs"), 1u);
}

TEST_F(PaletteStripBuilderTest, ATappedSwatchPlaysItsClickOnce) {
    AudioTestSupport audio;
    AudioTestSupport::OpenDevice();
    std::shared_ptr<engine::AudioClip> click = engine::AudioClip::Load(audio.WriteWav("click", 3));
    ASSERT_TRUE(click);
    // The script that owns the effect source has to exist before the tap for the sound to be
    // counted.
    auto* script = engine::GameObject::Create("AudioScript")->AddComponent<AudioScript>();
    BuildStrip({100, 100, 1000, 150}, click);
    ASSERT_TRUE(Middle().soundUI);
    EXPECT_EQ(Middle().soundUI->clickSound, click);

    // 166 units from the middle lands on the neighbouring swatch; 175 is half the strip's
    // thickness below its top, 100 + 75.
    input->Tap({600 + 166, 175});
    EXPECT_EQ(script->effectSource()->playingCount(), 1);
    // The sources go before the device does.
    script->gameObject()->DestroyNow();
}

// The bar and the strip together, as the coloring scene puts them.
TEST_F(PaletteStripBuilderTest, TheBarSwitchesTheStripAndTheStripPaintsTheCanvas) {
    // Only the bar is handed this config; BuildStrip passes the strip nothing but a rectangle, so
    // the checks on `line` cover the link between the two.
    auto line = std::make_shared<engine::LineConfig>();
    line->name = "LineConfig";
    engine::GameObject* barObject = ui->Element("InstrumentBar", {40, 200, 260, 1190});
    barObject->SetActive(true);
    InstrumentBar bar = InstrumentBarBuilder::Build(*barObject, line, {});
    BuildStrip({400, 100, 1000, 150});
    EXPECT_EQ(line->color, TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 7));

    auto tapButton = [&](size_t i) {
        const engine::Rect r =
            static_cast<engine::RectTransform&>(bar.buttons[i]->transform()).WorldRect();
        input->Tap({r.x + 40, r.y + r.height / 2});
        Frames(1);
    };
    tapButton(1);
    EXPECT_EQ(line->brush, engine::Brushes::Find("marker"));
    EXPECT_EQ(line->color, TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 7));
    EXPECT_EQ(bar.indicators[1]->colorImage->color(),
              TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 7));

    // This strip spans 400 to 1400, so its middle is 900 and the tap hits item 6, left of the
    // selected 7. Its expected green value is 6 * 9 = 54 instead of 63.
    input->Tap({900 - 166, 175});
    Frames(40);
    EXPECT_EQ(line->color, TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 6));
    EXPECT_EQ(bar.indicators[1]->colorImage->color(),
              TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 6));
    // The pencil's indicator keeps item 7: a choice made for the marker must not leak into another
    // instrument.
    EXPECT_EQ(bar.indicators[0]->colorImage->color(),
              TestPalette::ColorOf(INSTRUMENT_TYPE::PENCIL, 7));
    EXPECT_EQ(StoredAnalytics().back(), "15:MARKER_6");

    tapButton(5);
    EXPECT_EQ(line->brush, engine::Brushes::Find("wallpaper"));
    EXPECT_EQ(line->color, engine::Color::White());
    // A texture instrument paints in white and carries its choice in the texture; item 7 names
    // texture id 7 in the test palette.
    EXPECT_EQ(line->texture, palette->storage->tileBrushPaintingTextureMapping[7]);
}

}  // namespace

}  // namespace game
