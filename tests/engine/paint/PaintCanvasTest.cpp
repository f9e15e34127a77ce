#include "engine/paint/PaintCanvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/paint/Brushes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Two closed boxes on a 40x24 page: box 1 inside x 3..16, box 2 inside x 23..36, rows 3..20.
std::shared_ptr<Texture> TwoBoxOutline() {
    auto outline = std::make_shared<Texture>("outline", 40, 24);
    for (int y = 2; y <= 21; ++y) {
        for (int x = 2; x <= 37; ++x) {
            const bool wall = y == 2 || y == 21 || x == 2 || x == 17 || x == 22 || x == 37;
            if (wall && (x <= 17 || x >= 22)) {
                outline->SetPixel(x, y, Color::Black());
            }
        }
    }
    return outline;
}

std::shared_ptr<Texture> RegionMapOf(const RegionIndex& regions, int width, int height) {
    auto map = std::make_shared<Texture>("regions", width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float id = static_cast<float>(regions.At(x, y) % 256) / 255.0f;
            map->SetPixel(x, y, {id, id, id, 1});
        }
    }
    return map;
}

class PaintCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("paint_canvas_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        Log::MarkMainThread();
        listener_ = Log::AddListener([this](const LogMessage& m) { logs_.push_back(m.text); });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        fs::remove_all(folder_);
    }

    void Open(PaintCanvas& canvas, std::shared_ptr<Texture> regionMap = nullptr) {
        auto outline = TwoBoxOutline();
        if (!regionMap) {
            regionMap = RegionMapOf(RegionIndex::FromOutline(*outline), 40, 24);
        }
        canvas.SetPage(outline, regionMap, "0_animals", folder_ / "pictures");
    }

    static LineConfig Line(const char* brush, uint32_t rgba) {
        LineConfig line;
        line.name = brush;
        line.brush = Brushes::Find(brush);
        line.color = Color::FromRgba(rgba);
        return line;
    }

    static void Tap(PaintCanvas& canvas, Vector2 point) {
        canvas.PointerDown(point);
        canvas.PointerUp(point);
    }

    static uint32_t PixelAt(const PaintCanvas& canvas, int x, int y) {
        const uint8_t* p = canvas.layer().Row(y) + x * 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }

    bool Logged(const std::string& part) const {
        for (const std::string& text : logs_) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path folder_;
    int listener_ = 0;
    std::vector<std::string> logs_;
};

TEST_F(PaintCanvasTest, StrokeFillAndClearUndoAndRedoInOrder) {
    PaintCanvas canvas;
    Open(canvas);
    int historyChanges = 0;
    canvas.onHistoryChanged = [&] { ++historyChanges; };
    const std::vector<uint8_t> blank = canvas.layer().pixels();

    canvas.SetLine(Line("pencil", 0x0000FFFF));
    canvas.PointerDown({5, 10});
    canvas.PointerMove({30, 10});
    canvas.PointerUp({30, 10});
    EXPECT_NE(PixelAt(canvas, 8, 10), 0u);
    EXPECT_EQ(PixelAt(canvas, 28, 10), 0u) << "the stroke stays in the box where it began";
    const std::vector<uint8_t> stroked = canvas.layer().pixels();

    canvas.SetLine(Line("fill", 0xFF0000FF));
    Tap(canvas, {30, 12});
    EXPECT_EQ(PixelAt(canvas, 30, 12), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(canvas, 10, 15), 0u);
    const std::vector<uint8_t> filled = canvas.layer().pixels();

    canvas.Clear();
    EXPECT_EQ(canvas.layer().pixels(), blank);
    EXPECT_EQ(historyChanges, 3);

    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.layer().pixels(), filled);
    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.layer().pixels(), stroked);
    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.layer().pixels(), blank);
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_FALSE(canvas.Undo());

    EXPECT_TRUE(canvas.Redo());
    EXPECT_TRUE(canvas.Redo());
    EXPECT_EQ(canvas.layer().pixels(), filled);
    EXPECT_TRUE(canvas.CanRedo());

    Tap(canvas, {10, 12});
    EXPECT_FALSE(canvas.CanRedo());
    EXPECT_TRUE(canvas.CanUndo());
}

TEST_F(PaintCanvasTest, FillTapOnALineOrJustOutsideTakesTheNearestRegion) {
    PaintCanvas canvas;
    Open(canvas);
    canvas.SetLine(Line("fill", 0x00FF00FF));
    Tap(canvas, {17.5f, 10});  // the right wall of box 1
    EXPECT_EQ(PixelAt(canvas, 10, 10), 0x00FF00FFu);
    EXPECT_EQ(PixelAt(canvas, 30, 10), 0u);
    Tap(canvas, {-0.5f, 0});  // off the page, within the tap radius of the background
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0x00FF00FFu);
    Tap(canvas, {-20, -20});
    EXPECT_EQ(canvas.history().undoCount(), 2u) << "a tap far from every region does nothing";
}

TEST_F(PaintCanvasTest, SavedPictureIsRestoredAndTheIconDecodes) {
    const fs::path icon = folder_ / "icons" / "0_animals.jpg";
    std::vector<uint8_t> painted;
    {
        PaintCanvas canvas;
        Open(canvas);
        canvas.SetLine(Line("fill", 0xFF0000FF));
        Tap(canvas, {10, 10});
        painted = canvas.layer().pixels();
        bool reported = false;
        canvas.onSaved = [&](bool saved) { reported = saved; };
        ASSERT_TRUE(canvas.Save(icon));
        EXPECT_TRUE(reported);
    }
    EXPECT_TRUE(fs::exists(folder_ / "pictures" / "0_animals.png"));

    PaintCanvas reopened;
    Open(reopened);
    EXPECT_EQ(reopened.layer().pixels(), painted);
    EXPECT_FALSE(reopened.CanUndo()) << "a restored picture is where the history starts";

    std::string error;
    const auto image = ImageDecoder::DecodeFile(icon.string(), error, 3);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, PaintCanvas::kIconSize);
    EXPECT_EQ(image->height, PaintCanvas::kIconSize);
    // The page is fitted across the icon's width: red in box 1, white outside the figure.
    const auto at = [&](int x, int y) {
        const uint8_t* p = image->pixels.data() + (static_cast<size_t>(y) * image->width + x) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> inside = at(108, 216);
    EXPECT_GT(inside[0], 220);
    EXPECT_LT(inside[1], 40);
    const std::vector<int> corner = at(2, 2);
    EXPECT_GT(corner[0], 240);
    EXPECT_GT(corner[1], 240);
}

TEST_F(PaintCanvasTest, APictureThatDoesNotDecodeIsSetAsideAndThePageOpensBlank) {
    fs::create_directories(folder_ / "pictures");
    std::ofstream(folder_ / "pictures" / "0_animals.png") << "not a picture";
    PaintCanvas canvas;
    Open(canvas);
    EXPECT_EQ(canvas.layer().pixels(), std::vector<uint8_t>(40 * 24 * 4, 0));
    EXPECT_FALSE(fs::exists(folder_ / "pictures" / "0_animals.png"));
    EXPECT_TRUE(fs::exists(folder_ / "pictures" / "0_animals.png.bad"));
    EXPECT_TRUE(Logged("0_animals.png cannot be used"));
}

TEST_F(PaintCanvasTest, ARegionMapOfAnotherSizeFallsBackToTheOutlinesAreas) {
    PaintCanvas canvas;
    Open(canvas, std::make_shared<Texture>("regions", 20, 12));
    EXPECT_TRUE(Logged("is 20x12, not the outline's 40x24"));
    ASSERT_EQ(canvas.regions().width(), 40);
    canvas.SetLine(Line("fill", 0x0000FFFF));
    Tap(canvas, {10, 10});
    EXPECT_EQ(PixelAt(canvas, 3, 3), 0x0000FFFFu);
    EXPECT_EQ(PixelAt(canvas, 16, 20), 0x0000FFFFu);
    EXPECT_EQ(PixelAt(canvas, 30, 10), 0u);
    EXPECT_EQ(PixelAt(canvas, 0, 0), 0u);
}

TEST_F(PaintCanvasTest, CompositeDrawsTheOutlineOverThePaint) {
    PaintCanvas canvas;
    Open(canvas);
    canvas.SetLine(Line("fill", 0xFF0000FF));
    Tap(canvas, {10, 10});
    std::vector<uint8_t> out;
    canvas.Composite(out);
    ASSERT_EQ(out.size(), 40u * 24 * 4);
    const auto at = [&](int x, int y) {
        const uint8_t* p = out.data() + (y * 40 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(10, 10), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(2, 10), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(PaintCanvasTest, SavingWithAnUnsafePageIdFailsAndSaysSo) {
    PaintCanvas canvas;
    canvas.SetPage(TwoBoxOutline(), nullptr, "../escape", folder_);
    bool reported = true;
    canvas.onSaved = [&](bool saved) { reported = saved; };
    EXPECT_FALSE(canvas.Save(folder_ / "icon.jpg"));
    EXPECT_FALSE(reported);
    EXPECT_TRUE(Logged("cannot name a file"));
    EXPECT_TRUE(Logged("is missing"));
}

}  // namespace
}  // namespace engine
