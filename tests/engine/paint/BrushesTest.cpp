/*
 * Pins the brush table: the order of Brushes::All(), the name and kind of each entry, and the
 * pointer Brushes::Find gives for each name.
 */
#include "engine/paint/Brushes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BrushesTest, SevenBrushesByTheirStableNames) {
    const std::vector<std::pair<std::string, BrushKind>> expected = {
        {"pencil", BrushKind::PENCIL},
        {"marker", BrushKind::MARKER},
        {"paintbrush", BrushKind::PAINTBRUSH},
        {"spray", BrushKind::SPRAY},
        {"fill", BrushKind::FILL},
        {"wallpaper", BrushKind::WALLPAPER},
        {"sparkles", BrushKind::SPARKLES}};
    // A table of another length ends the test here, before the loop could index past its end.
    ASSERT_EQ(Brushes::All().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Brush& brush = Brushes::All()[i];
        EXPECT_EQ(brush.name, expected[i].first);
        EXPECT_EQ(brush.kind, expected[i].second);
        // The preferences hand back the name; it must lead to the very same brush.
        EXPECT_EQ(Brushes::Find(expected[i].first), &brush);
        // FILL alone may lack a size. For the others, a positive size and a positive product
        // together mean the spacing is positive too.
        if (brush.kind != BrushKind::FILL) {
            EXPECT_GT(brush.size, 0) << brush.name;
            EXPECT_GT(brush.spacing * brush.size, 0) << brush.name;
        }
    }
}

TEST(BrushesTest, UnknownNamesFindNothing) {
    EXPECT_EQ(Brushes::Find(""), nullptr);
    // The lookup minds case: "pencil" is in the table, "Pencil" is not.
    EXPECT_EQ(Brushes::Find("Pencil"), nullptr);
    EXPECT_EQ(Brushes::Find("eraser"), nullptr);
}

}  // namespace
}  // namespace engine
