/*
 * Runs an UndoHistory against a PaintLayer, and later a GlitterMask, and checks that recorded
 * changes can be walked back and forth. The order of calls is the same throughout: Reset takes the
 * starting picture, the test then paints straight into the pixels, and Record is given a rectangle
 * in which to look for the change. Expected pictures are whole copies of the pixel vectors, so
 * results are compared byte for byte. The later tests watch bytes() against a budget and pass the
 * mask alongside the layer.
 */
#include "engine/paint/UndoHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Splits the colour from the high byte down, so 0x102030FF is stored as 10 20 30 FF whatever the
// byte order of the machine. Nothing is clipped: the rectangle must lie inside the layer.
void FillRect(PaintLayer& layer, const PixelRect& rect, uint32_t rgba) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                              static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            std::memcpy(layer.Row(y) + x * 4, bytes, 4);
        }
    }
}

// The fixed seed makes the picture repeatable, and a fresh draw for each byte leaves little for
// packing to exploit.
void Noise(PaintLayer& layer, uint32_t seed) {
    std::mt19937 random(seed);
    for (uint8_t& byte : layer.pixels()) {
        byte = static_cast<uint8_t>(random());
    }
}

TEST(UndoHistoryTest, UndoAndRedoWalkThroughTheSteps) {
    PaintLayer layer(64, 48);
    UndoHistory history;
    history.Reset(layer);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    // states[n] holds the picture after n recorded steps, with the untouched layer at index 0.
    std::vector<std::vector<uint8_t>> states = {layer.pixels()};
    // A stroke-like change with a soft edge, a fill, then a clear.
    FillRect(layer, {5, 5, 10, 3}, 0x102030FF);
    FillRect(layer, {5, 8, 10, 1}, 0x10203080);
    // The rectangle may be larger than the change: the paint covers x 5 to 14 and y 5 to 8.
    ASSERT_TRUE(history.Record(layer, {0, 0, 20, 20}));
    states.push_back(layer.pixels());
    FillRect(layer, {30, 10, 20, 30}, 0xFF0000FF);
    ASSERT_TRUE(history.Record(layer, {30, 10, 20, 30}));
    states.push_back(layer.pixels());
    layer.Clear();
    ASSERT_TRUE(history.Record(layer, {0, 0, 64, 48}));
    states.push_back(layer.pixels());

    // Empties the dirty rectangle gathered so far, so that the next TakeDirty shows what Undo
    // alone touched.
    layer.TakeDirty();
    // Undoing the clear brings back the stroke (x 5 to 14, y 5 to 8) and the fill (x 30 to 49, y
    // 10 to 39). Their union starts at 5,5 and is 50 - 5 = 45 wide and 40 - 5 = 35 high, although
    // Record was given the full 64x48.
    EXPECT_EQ(history.Undo(layer), (PixelRect{5, 5, 45, 35})) << "only the painted rows count";
    EXPECT_EQ(layer.TakeDirty(), (PixelRect{5, 5, 45, 35}));
    EXPECT_EQ(layer.pixels(), states[2]);
    history.Undo(layer);
    EXPECT_EQ(layer.pixels(), states[1]);
    history.Undo(layer);
    EXPECT_EQ(layer.pixels(), states[0]);
    EXPECT_FALSE(history.CanUndo());
    // With no step left, Undo reports an empty rectangle.
    EXPECT_TRUE(history.Undo(layer).empty());

    // Two of the three undone steps come back, so the clear is still waiting to be redone.
    history.Redo(layer);
    history.Redo(layer);
    EXPECT_EQ(layer.pixels(), states[2]);
    EXPECT_TRUE(history.CanRedo());

    FillRect(layer, {0, 0, 2, 2}, 0x00FF00FF);
    ASSERT_TRUE(history.Record(layer, {0, 0, 2, 2}));
    EXPECT_FALSE(history.CanRedo()) << "a new change drops what could be redone";
    // Undo has to land on the picture from before the new step, which shows that the change was
    // compared with the redone picture and not with an older one.
    history.Undo(layer);
    EXPECT_EQ(layer.pixels(), states[2]);
}

TEST(UndoHistoryTest, RecordingWithoutAChangeMakesNoStep) {
    PaintLayer layer(16, 16);
    UndoHistory history;
    history.Reset(layer);
    EXPECT_FALSE(history.Record(layer, {0, 0, 16, 16}));
    FillRect(layer, {2, 2, 2, 2}, 0xFFFFFFFF);
    // The fill covers 2 to 3 on both axes and the rectangle 8 to 11, so Record finds nothing
    // different inside it.
    EXPECT_FALSE(history.Record(layer, {8, 8, 4, 4})) << "the change lies outside the rectangle";
    EXPECT_FALSE(history.Record(layer, {}));
    EXPECT_FALSE(history.CanUndo());
}

TEST(UndoHistoryTest, FillsAndClearsAreStoredFarSmallerThanTheirPixels) {
    PaintLayer layer(512, 512);
    UndoHistory history;
    history.Reset(layer);
    FillRect(layer, {0, 0, 512, 512}, 0x3366CCFF);
    ASSERT_TRUE(history.Record(layer, {0, 0, 512, 512}));
    layer.Clear();
    ASSERT_TRUE(history.Record(layer, {0, 0, 512, 512}));
    // Each picture is 512 * 512 * 4 = 1,048,576 bytes, so both steps together must fit in a
    // sixteenth of one copy.
    EXPECT_LT(history.bytes(), size_t{64} * 1024) << "a whole copy would be 1 MB each";
    history.Undo(layer);
    history.Undo(layer);
    // Two undos lead back to the layer as constructed, which is all zero bytes.
    EXPECT_EQ(layer.pixels(), std::vector<uint8_t>(512 * 512 * 4, 0));
}

// A noise picture is 256 * 256 * 4 = 262,144 bytes, a quarter of the budget. Twelve of them would
// need 3 MB unpacked, so early steps have to go.
TEST(UndoHistoryTest, TheBudgetDropsTheOldestStepsFirst) {
    constexpr size_t kBudget = 1024 * 1024;
    PaintLayer layer(256, 256);
    UndoHistory history(kBudget);
    history.Reset(layer);
    std::vector<std::vector<uint8_t>> states = {layer.pixels()};
    for (uint32_t i = 0; i < 12; ++i) {
        Noise(layer, i + 1);
        ASSERT_TRUE(history.Record(layer, {0, 0, 256, 256}));
        states.push_back(layer.pixels());
        EXPECT_LE(history.bytes(), kBudget);
        EXPECT_TRUE(history.CanUndo());
    }
    const size_t kept = history.undoCount();
    // The bounds are loose because the exact number kept depends on how well the noise packs.
    EXPECT_GE(kept, 2u);
    EXPECT_LT(kept, 12u);
    for (size_t i = 1; i <= kept; ++i) {
        EXPECT_TRUE(history.CanUndo());
        history.Undo(layer);
        // With three steps kept, for example, the loop compares with states[11], states[10] and
        // states[9].
        EXPECT_EQ(layer.pixels(), states[12 - i]);
        // An undone step can still be redone and goes on counting, so the limit is checked on the
        // way back too.
        EXPECT_LE(history.bytes(), kBudget);
    }
    EXPECT_FALSE(history.CanUndo()) << "the oldest steps went first";
    EXPECT_NE(layer.pixels(), states[0]);
    EXPECT_EQ(history.redoCount(), kept);
}

TEST(UndoHistoryTest, AStepLargerThanTheBudgetIsNotKept) {
    PaintLayer layer(64, 64);
    UndoHistory history(1024);
    history.Reset(layer);
    Noise(layer, 7);
    // Record returns true because the picture changed, even though the step, up to 16,384 bytes of
    // noise against a budget of 1024, is dropped at once.
    EXPECT_TRUE(history.Record(layer, {0, 0, 64, 64}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.bytes(), 0u);
}

// A layer with its glitter mask (4x4 pixels a cell), painted and marked in step.
struct Painted {
    PaintLayer layer{64, 48};
    GlitterMask glitter{64, 48, 4};

    // Marks the cell under each painted pixel, so a cell that the rectangle only partly covers is
    // marked as well.
    void Sparkle(const PixelRect& rect, uint32_t rgba) {
        FillRect(layer, rect, rgba);
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                glitter.MarkPixel(x, y);
            }
        }
    }
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> State() const {
        return {layer.pixels(), glitter.pixels()};
    }
};

TEST(UndoHistoryTest, GlitterComesBackWithThePaintCellByCell) {
    Painted page;
    UndoHistory history;
    // The mask given to Reset is part of the starting state. The later calls must pass the same
    // one.
    history.Reset(page.layer, &page.glitter);
    std::vector<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>> states = {page.State()};

    page.Sparkle({5, 5, 9, 6}, 0xFFD700FF);
    ASSERT_TRUE(history.Record(page.layer, {5, 5, 9, 6}, &page.glitter));
    states.push_back(page.State());
    // Glitter alone, over paint already there: still a step.
    for (int x = 40; x < 60; ++x) {
        page.glitter.MarkPixel(x, 30);
    }
    EXPECT_TRUE(history.Record(page.layer, {40, 30, 20, 1}, &page.glitter));
    states.push_back(page.State());
    page.layer.Clear();
    page.glitter.Clear();
    ASSERT_TRUE(history.Record(page.layer, {0, 0, 64, 48}, &page.glitter));
    states.push_back(page.State());

    // Paint starts at 5,5, but its glitter cell starts at 4,4. The glitter line ends in the cells
    // that reach x 59 and y 31, so the rectangle is 60 - 4 = 56 wide and 32 - 4 = 28 high.
    EXPECT_EQ(history.Undo(page.layer, &page.glitter), (PixelRect{4, 4, 56, 28}))
        << "the clear's rectangle covers the glitter's cells";
    EXPECT_EQ(page.State(), states[2]);
    // Row 30 lies in the cells covering y 28 to 31, so a change one pixel high is reported as
    // four.
    EXPECT_EQ(history.Undo(page.layer, &page.glitter), (PixelRect{40, 28, 20, 4}));
    EXPECT_EQ(page.State(), states[1]);
    history.Undo(page.layer, &page.glitter);
    EXPECT_EQ(page.State(), states[0]);
    history.Redo(page.layer, &page.glitter);
    history.Redo(page.layer, &page.glitter);
    EXPECT_EQ(page.State(), states[2]);
    history.Redo(page.layer, &page.glitter);
    EXPECT_EQ(page.State(), states[3]);
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistoryTest, AMaskOtherThanTheOneRecordedIsRefused) {
    Painted page;
    UndoHistory history;
    history.Reset(page.layer, &page.glitter);
    page.Sparkle({0, 0, 8, 8}, 0xFFFFFFFF);
    ASSERT_TRUE(history.Record(page.layer, {0, 0, 8, 8}, &page.glitter));
    const auto marked = page.State();
    EXPECT_TRUE(history.Undo(page.layer).empty()) << "without the mask the step cannot be undone";
    // Same picture size but 8x8 cells, so its cells do not match the recorded ones.
    GlitterMask other(64, 48, 8);
    EXPECT_TRUE(history.Undo(page.layer, &other).empty());
    EXPECT_EQ(page.State(), marked);
    // The two refusals must not use up the step: with the right mask it can still be undone.
    EXPECT_FALSE(history.Undo(page.layer, &page.glitter).empty());
}

TEST(UndoHistoryTest, GlitterDeltasCountAgainstTheBudget) {
    // Clearing a noisy mask keeps the noise, which packs to nearly its own size.
    PaintLayer layer(256, 256);
    // With one pixel a cell the mask has 65,536 cells, the figure that bytes() is compared with
    // below.
    GlitterMask glitter(256, 256, 1);
    std::mt19937 random(3);
    const auto noise = [&] {
        for (uint8_t& cell : glitter.pixels()) {
            cell = random() % 2 ? 255 : 0;
        }
    };
    UndoHistory history;
    noise();
    // The noise has to be in place before Reset, as it is what the step must be able to bring
    // back. The layer stays unchanged, so the recorded difference comes from the mask alone.
    history.Reset(layer, &glitter);
    glitter.Clear();
    ASSERT_TRUE(history.Record(layer, {0, 0, 256, 256}, &glitter));
    EXPECT_GT(history.bytes(), size_t{256} * 256);

    UndoHistory small(16 * 1024);
    noise();
    small.Reset(layer, &glitter);
    glitter.Clear();
    // As with paint, the change is reported although its step does not fit.
    EXPECT_TRUE(small.Record(layer, {0, 0, 256, 256}, &glitter));
    EXPECT_FALSE(small.CanUndo()) << "a mask step larger than the budget is not kept";
    EXPECT_EQ(small.bytes(), 0u);
}

}  // namespace
}  // namespace engine
