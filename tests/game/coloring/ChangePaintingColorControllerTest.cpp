/*
 * Checks how a broadcast color choice ends up in the line config. The fixture wires one controller
 * to a line that starts black with a known texture; Send plays the palette's part, and the tests
 * read the line right after it, which works because the broadcast calls its listeners directly.
 * The instrument type decides whether the color or the texture is taken over.
 */
#include "game/coloring/ChangePaintingColorController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/ColorsEvent.h"

namespace game {

namespace {

class ChangePaintingColorControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Listeners are global, so any left by an earlier test are dropped before the controller
        // adds its own.
        MessengerInternal::Reset();
        line->texture = previousTexture;
        line->color = engine::Color::Black();
        engine::GameObject::Create("Bridge")
            ->AddComponent<ChangePaintingColorController>()
            ->lineConfig = line;
    }
    void TearDown() override {
        // The application goes first, taking its objects with it, and only then is the messenger
        // emptied.
        app.reset();
        MessengerInternal::Reset();
    }

    static void Send(INSTRUMENT_TYPE type, engine::Color color,
                     std::shared_ptr<engine::Texture> texture) {
        Messenger<InstrumentColorView>::Broadcast(COLORS_EVENT::COLORS_CHANGED,
                                                  InstrumentColorView{type, color, texture});
    }

    std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
    std::shared_ptr<engine::LineConfig> line = std::make_shared<engine::LineConfig>();
    std::shared_ptr<engine::Texture> previousTexture =
        std::make_shared<engine::Texture>("previous", 2, 2);
    std::shared_ptr<engine::Texture> sent = std::make_shared<engine::Texture>("sent", 2, 2);
};

TEST_F(ChangePaintingColorControllerTest, ColourInstrumentsSetTheColourAndKeepTheTexture) {
    const engine::Color red{1, 0, 0, 1};
    for (INSTRUMENT_TYPE type :
         {INSTRUMENT_TYPE::PENCIL, INSTRUMENT_TYPE::MARKER, INSTRUMENT_TYPE::SPRAY,
          INSTRUMENT_TYPE::PAINTBRUSH, INSTRUMENT_TYPE::FILL}) {
        // Back to black each time, otherwise the red of the previous instrument would make this
        // one pass.
        line->color = engine::Color::Black();
        Send(type, red, sent);
        EXPECT_EQ(line->color, red);
        EXPECT_EQ(line->texture, previousTexture);
    }
}

TEST_F(ChangePaintingColorControllerTest, TextureInstrumentsPaintWhiteWithTheirTexture) {
    for (INSTRUMENT_TYPE type : {INSTRUMENT_TYPE::WALLPAPER, INSTRUMENT_TYPE::SPARKLES}) {
        // The previous texture is put back so that the second instrument has to set its own.
        line->texture = previousTexture;
        Send(type, engine::Color{1, 0, 0, 1}, sent);
        EXPECT_EQ(line->color, engine::Color::White());
        EXPECT_EQ(line->texture, sent);
    }
}

}  // namespace

}  // namespace game
