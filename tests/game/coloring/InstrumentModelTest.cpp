/*
 * Checks that a model built from the protocol's instrument view joins its open and closed lists
 * and hands out copies of them.
 */
#include "game/coloring/InstrumentModel.h"

#include <gtest/gtest.h>

namespace game {

namespace {

// Textures 3 and 1 are open and 7 is closed, giving 3, 1, 7; the closed colour 0000FF likewise
// lands at index 2.
TEST(InstrumentModelTest, OpenItemsComeBeforeClosedOnesAndListsAreCopies) {
    const protocol::InstrumentView view{"marker", {"FF0000", "00FF00"}, {"0000FF"}, {3, 1}, {7}};
    const InstrumentModel model = InstrumentModel::FromView(view);

    EXPECT_EQ(model.instrumentType, INSTRUMENT_TYPE::MARKER);
    ASSERT_EQ(model.colors.size(), 3u);
    EXPECT_EQ(model.colors[0].hexColor, "FF0000");
    EXPECT_EQ(model.colors[2].hexColor, "0000FF");
    ASSERT_EQ(model.paintingTextures.size(), 3u);
    EXPECT_EQ(model.paintingTextures[0].GetTextureId(), 3);
    EXPECT_EQ(model.paintingTextures[2].GetTextureId(), 7);

    std::vector<ColorModel> colors = model.GetColors();
    // Emptying one returned list and editing the other must leave the model as it was.
    colors.clear();
    std::vector<PaintingTextureModel> textures = model.GetPaintingTextures();
    textures[0].textureId = 99;
    EXPECT_EQ(model.colors.size(), 3u);
    EXPECT_EQ(model.paintingTextures[0].GetTextureId(), 3);
}

}  // namespace

}  // namespace game
