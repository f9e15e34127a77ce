/*
 * Checks how an instrument's indicator picks its look and reacts to colour messages. Indicator()
 * makes one with a known grey colour and a known sprite, so a test can tell a part that was
 * changed from one left alone. Send() then broadcasts a choice, and what happens depends on the
 * type: colour instruments take the colour, sparkles take the texture and wallpaper takes neither.
 */
#include "game/coloring/InstrumentColorController.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/coloring/PaletteTestSupport.h"

namespace game {

namespace {

class InstrumentColorControllerTest : public PaletteSceneTest {
protected:
    // An indicator drawn as authored: grey, with a sprite of its own.
    engine::Image* Indicator(INSTRUMENT_TYPE type) {
        engine::GameObject* object = ui->Element("Indicator", {100, 100, 40, 40});
        auto* image = object->AddComponent<engine::Image>();
        // The look is set before the controller exists, so later differences come from the
        // controller.
        image->SetColor(kAuthored);
        image->SetSprite(authoredSprite);
        auto* indicator = object->AddComponent<InstrumentColorController>();
        // Both fields are filled before the object is activated, so they are in place when the
        // controller starts and looks up its first colour or texture.
        indicator->colorImage = image;
        indicator->type = type;
        object->SetActive(true);
        Frames(1);
        return image;
    }
    // Without a texture argument the message carries a null one, as a plain colour choice does.
    static void Send(INSTRUMENT_TYPE type, engine::Color color,
                     std::shared_ptr<engine::Texture> texture = nullptr) {
        Messenger<InstrumentColorView>::Broadcast(COLORS_EVENT::COLORS_CHANGED,
                                                  InstrumentColorView{type, color, texture});
    }

    static constexpr engine::Color kAuthored{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};
    std::shared_ptr<engine::Sprite> authoredSprite =
        engine::Sprite::Create(std::make_shared<engine::Texture>("dot", 4, 4));
};

TEST_F(InstrumentColorControllerTest, ColourIndicatorsStartWithTheStartColourAndFollowTheirOwn) {
    engine::Image* marker = Indicator(INSTRUMENT_TYPE::MARKER);
    EXPECT_EQ(marker->color(), TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 7));
    // Messages reach indicators of all types, so the marker must ignore one meant for the pencil.
    Send(INSTRUMENT_TYPE::PENCIL, kRed);
    EXPECT_EQ(marker->color(), TestPalette::ColorOf(INSTRUMENT_TYPE::MARKER, 7));
    Send(INSTRUMENT_TYPE::MARKER, kRed);
    EXPECT_EQ(marker->color(), kRed);
    EXPECT_EQ(marker->sprite(), authoredSprite);
}

TEST_F(InstrumentColorControllerTest, TheSparklesIndicatorShowsTextures) {
    engine::Image* sparkles = Indicator(INSTRUMENT_TYPE::SPARKLES);
    ASSERT_TRUE(sparkles->sprite());
    // The sparkles indicator starts from item 7 of its texture table.
    EXPECT_EQ(sparkles->sprite()->texture(), palette->storage->sparklesPaintingTextureMapping[7]);
    auto sent = std::make_shared<engine::Texture>("sent", 8, 8);
    Send(INSTRUMENT_TYPE::SPARKLES, kRed, sent);
    EXPECT_EQ(sparkles->sprite()->texture(), sent);
    EXPECT_EQ(sparkles->sprite()->pivot(), (engine::Vector2{0.5f, 0.5f}));
    // The message also carried red, which must not tint the texture.
    EXPECT_EQ(sparkles->color(), kAuthored);
    Send(INSTRUMENT_TYPE::SPARKLES, kRed, nullptr);
    EXPECT_EQ(sparkles->sprite()->texture(), sent) << "no texture, no change";
}

TEST_F(InstrumentColorControllerTest, TheWallpaperIndicatorKeepsItsLook) {
    engine::Image* wallpaper = Indicator(INSTRUMENT_TYPE::WALLPAPER);
    Send(INSTRUMENT_TYPE::WALLPAPER, kRed, std::make_shared<engine::Texture>("sent", 8, 8));
    EXPECT_EQ(wallpaper->color(), kAuthored);
    EXPECT_EQ(wallpaper->sprite(), authoredSprite);
}

TEST_F(InstrumentColorControllerTest, WithoutPaletteStorageTheAuthoredLookStays) {
    // The storage has to go before the indicator is made, so that the controller starts without
    // one.
    palette.reset();
    engine::Image* pencil = Indicator(INSTRUMENT_TYPE::PENCIL);
    EXPECT_EQ(pencil->color(), kAuthored);
    // Missing storage costs only the starting colour; messages are still followed.
    Send(INSTRUMENT_TYPE::PENCIL, kRed);
    EXPECT_EQ(pencil->color(), kRed);
}

}  // namespace

}  // namespace game
