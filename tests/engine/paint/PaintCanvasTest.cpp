/*
 * Paints on a small two-box page through the same pointer calls a game would make, then checks the
 * layer, the glitter mask, the undo history and the files on disk. Open builds the outline and its
 * region map and hands both to a canvas with a fixed page id and folder, so a second canvas opened
 * in the same test loads what the first one saved. The fixture collects log messages, because a
 * file that cannot be used is reported there while the page still opens. Several tests put
 * unusable files, links or pipes in the canvas's places before opening it, and check that they are
 * set aside and that painting and saving still work.
 */
#include "engine/paint/PaintCanvas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/paint/Brushes.h"
#include "engine/render/PngWriter.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Two closed boxes on a 40x24 page: box 1 inside x 3..16, box 2 inside x 23..36, rows 3..20.
std::shared_ptr<Texture> TwoBoxOutline() {
    auto outline = std::make_shared<Texture>("outline", 40, 24);
    for (int y = 2; y <= 21; ++y) {
        for (int x = 2; x <= 37; ++x) {
            const bool wall = y == 2 || y == 21 || x == 2 || x == 17 || x == 22 || x == 37;
            // The rows y 2 and 21 run the whole width, so this second test cuts them between the
            // boxes. Pixel (19, 2) passes as a wall by its row, but 19 is neither up to 17 nor
            // from 22 on, so it stays clear and the gap belongs to the background.
            if (wall && (x <= 17 || x >= 22)) {
                outline->SetPixel(x, y, Color::Black());
            }
        }
    }
    return outline;
}

// Stores each region id as a grey level, the form SetPage takes: id 3 becomes 3/255, which is
// level 3 in an 8-bit channel. Ids from 256 on would wrap round, which the few regions of this
// page never reach.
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
        Log::MarkMainThread();
        // The listener holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        listener_ = Log::AddListener([this](const LogMessage& m) { logs_.push_back(m.text); });
        ASSERT_FALSE(folder_.path().empty()) << "cannot create a temporary folder";
    }
    void TearDown() override { Log::RemoveListener(listener_); }

    // Without a map, one is derived from the outline so that the two agree. The page id and folder
    // are the same on each call, which makes opening a second canvas the way to test restoring.
    void Open(PaintCanvas& canvas, std::shared_ptr<Texture> regionMap = nullptr) {
        auto outline = TwoBoxOutline();
        if (!regionMap) {
            regionMap = RegionMapOf(RegionIndex::FromOutline(*outline), 40, 24);
        }
        canvas.SetPage(outline, regionMap, "0_animals", folder_.path() / "pictures");
    }

    // The brush name also serves as the line's name. Colours are written as 0xRRGGBBAA, the order
    // PixelAt returns.
    static LineConfig Line(const char* brush, uint32_t rgba) {
        LineConfig line;
        line.name = brush;
        line.brush = Brushes::Find(brush);
        line.color = Color::FromRgba(rgba);
        return line;
    }

    // Gold sparkles from a one-pixel texture.
    static LineConfig Sparkles() {
        LineConfig line = Line("sparkles", 0xFFFFFFFF);
        line.texture =
            std::make_shared<Texture>("sparkle", 1, 1, std::vector<uint8_t>{255, 215, 0, 255});
        return line;
    }

    // The pointer goes up where the last move ended, so the stroke is one straight segment and a
    // single history entry.
    static void Stroke(PaintCanvas& canvas, Vector2 from, Vector2 to) {
        canvas.PointerDown(from);
        canvas.PointerMove(to);
        canvas.PointerUp(to);
    }

    // Glitter cells are coarser than pixels, so this scans the mask itself and not page
    // coordinates.
    static bool AnyGlitter(const PaintCanvas& canvas) {
        for (const uint8_t cell : canvas.glitter().pixels()) {
            if (cell != 0) {
                return true;
            }
        }
        return false;
    }

    static void Tap(PaintCanvas& canvas, Vector2 point) {
        canvas.PointerDown(point);
        canvas.PointerUp(point);
    }

    // Packs the four bytes with red highest, so the result compares directly with a 0xRRGGBBAA
    // constant, and 0 means an untouched pixel. Each byte is widened to unsigned first, because
    // shifting a red of 128 or more by 24 would overflow a signed int.
    static uint32_t PixelAt(const PaintCanvas& canvas, int x, int y) {
        const uint8_t* p = canvas.layer().Row(y) + x * 4;
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }

    // Matches part of a message, among those logged since SetUp or since a test last cleared the
    // list.
    bool Logged(const std::string& part) const {
        for (const std::string& text : logs_) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TemporaryFolder folder_{"colorbook-paint-canvas"};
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
    // Starts in box 1 and ends in box 2, crossing both walls and the gap, so the paint at x 8 and
    // its absence at x 28 show that the stroke is confined.
    canvas.PointerDown({5, 10});
    canvas.PointerMove({30, 10});
    canvas.PointerUp({30, 10});
    EXPECT_NE(PixelAt(canvas, 8, 10), 0u);
    EXPECT_EQ(PixelAt(canvas, 28, 10), 0u) << "the stroke stays in the box where it began";
    const std::vector<uint8_t> stroked = canvas.layer().pixels();

    canvas.SetLine(Line("fill", 0xFF0000FF));
    Tap(canvas, {30, 12});
    EXPECT_EQ(PixelAt(canvas, 30, 12), 0xFF0000FFu);
    // Row 15 of box 1 is clear of the pencil line on row 10, so any paint here would have come
    // from the bucket.
    EXPECT_EQ(PixelAt(canvas, 10, 15), 0u);
    const std::vector<uint8_t> filled = canvas.layer().pixels();

    canvas.Clear();
    EXPECT_EQ(canvas.layer().pixels(), blank);
    // One notice each for the stroke, the fill and the clear; the pointer's moves add none.
    EXPECT_EQ(historyChanges, 3);

    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.layer().pixels(), filled);
    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.layer().pixels(), stroked);
    EXPECT_TRUE(canvas.Undo());
    EXPECT_EQ(canvas.layer().pixels(), blank);
    EXPECT_FALSE(canvas.CanUndo());
    // Undo with nothing left reports false and has nothing to change.
    EXPECT_FALSE(canvas.Undo());

    EXPECT_TRUE(canvas.Redo());
    EXPECT_TRUE(canvas.Redo());
    EXPECT_EQ(canvas.layer().pixels(), filled);
    // Two of the three undone edits are back, so the clear is still waiting to be redone.
    EXPECT_TRUE(canvas.CanRedo());

    // A fresh edit drops that waiting clear, since it no longer follows from what is on the page.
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
    // The two taps that found a region made one entry each, and the far one made none.
    EXPECT_EQ(canvas.history().undoCount(), 2u) << "a tap far from every region does nothing";
}

// The game keeps the wallpaper's texture in the line when a colour instrument follows.
TEST_F(PaintCanvasTest, TheBucketAfterAWallpaperStrokePoursTheChosenColourNotThePattern) {
    PaintCanvas canvas;
    Open(canvas);
    LineConfig line = Line("wallpaper", 0xFFFFFFFF);
    // One blue and one green pixel side by side, so the pattern changes colour from column to
    // column.
    line.texture = std::make_shared<Texture>("stripes", 2, 1,
                                             std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255});
    canvas.SetLine(line);
    // Painted in box 2 so that box 1 is still blank for the bucket.
    Stroke(canvas, {25, 10}, {34, 10});
    ASSERT_NE(PixelAt(canvas, 30, 10), 0u);

    // The line's texture is left in place on purpose: the brush alone must decide that the colour
    // is used.
    line.brush = Brushes::Find("fill");
    line.name = "fill";
    line.color = Color::FromRgba(0xFF8000FF);
    canvas.SetLine(line);
    Tap(canvas, {10, 12});
    // Two pairs of neighbouring columns. A poured two-pixel pattern would differ within a pair, so
    // one column alone could match by chance but not all four.
    for (const int x : {5, 6, 10, 11}) {
        EXPECT_EQ(PixelAt(canvas, x, 12), 0xFF8000FFu) << x;
    }
}

TEST_F(PaintCanvasTest, SavedPictureIsRestoredAndTheIconDecodes) {
    const fs::path icon = folder_.path() / "icons" / "0_animals.jpg";
    std::vector<uint8_t> painted;
    {
        PaintCanvas canvas;
        Open(canvas);
        canvas.SetLine(Line("fill", 0xFF0000FF));
        Tap(canvas, {10, 10});
        painted = canvas.layer().pixels();
        bool reported = false;
        canvas.onSaved = [&](bool saved) { reported = saved; };
        // Neither the icons folder nor the pictures folder has been created by the test, so Save
        // has to make both.
        ASSERT_TRUE(canvas.Save(icon));
        EXPECT_TRUE(reported);
    }
    EXPECT_TRUE(fs::exists(folder_.path() / "pictures" / "0_animals.png"));

    // The first canvas is gone by now, so what this one shows can only come from the files.
    PaintCanvas reopened;
    Open(reopened);
    EXPECT_EQ(reopened.layer().pixels(), painted);
    EXPECT_FALSE(reopened.CanUndo()) << "a restored picture is where the history starts";

    std::string error;
    // Asks for three channels, which the stride in the lambda below relies on.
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
    // JPEG is lossy, so the colours are checked against limits and not exact values.
    EXPECT_GT(inside[0], 220);
    EXPECT_LT(inside[1], 40);
    const std::vector<int> corner = at(2, 2);
    EXPECT_GT(corner[0], 240);
    // Green tells white from the fill's red, which would pass the check on the red channel alone.
    EXPECT_GT(corner[1], 240);
}

TEST_F(PaintCanvasTest, APictureThatDoesNotDecodeIsSetAsideAndThePageOpensBlank) {
    fs::create_directories(folder_.path() / "pictures");
    std::ofstream(folder_.path() / "pictures" / "0_animals.png") << "not a picture";
    // Glitter without its picture would twinkle over a blank page.
    GlitterMask glitter(40, 24, PaintCanvas::kGlitterScale);
    // This mask is valid in itself, so it can only be dropped because its picture is unusable.
    glitter.Mark(10, 10, 8);
    std::string error;
    ASSERT_TRUE(
        glitter.Write((folder_.path() / "pictures" / "0_animals.glitter.png").string(), error))
        << error;
    PaintCanvas canvas;
    Open(canvas);
    // Four zero bytes for each of the 40 by 24 pixels, a fully transparent layer.
    EXPECT_EQ(canvas.layer().pixels(), std::vector<uint8_t>(40 * 24 * 4, 0));
    EXPECT_FALSE(AnyGlitter(canvas));
    EXPECT_FALSE(fs::exists(folder_.path() / "pictures" / "0_animals.png"));
    EXPECT_TRUE(fs::exists(folder_.path() / "pictures" / "0_animals.png.bad"));
    EXPECT_TRUE(Logged("0_animals.png cannot be used"));
}

// A picture the child never painted, an empty file, a folder, a pipe, or a link out of the data
// folder, where the canvas keeps its pictures and icons: the page opens blank without reading
// through a link or waiting on a pipe, what is in the way is set aside, and the save lands in
// real folders of its own.
TEST_F(PaintCanvasTest, WhatIsNotTheCanvasOwnFileOrFolderIsSetAsideAndNeverFollowed) {
    // What is put at a case's place before the canvas opens. The place may be a file or a whole
    // folder of the canvas.
    enum class Planted { EMPTY_FILE, FOLDER, PIPE, LINK_TO_PICTURE, LINK_TO_FOLDER };
    struct Case {
        const char* what;
        fs::path place;
        Planted planted;
    };
    const fs::path pictures = folder_.path() / "pictures";
    const fs::path icons = folder_.path() / "icons";
    const Case cases[] = {
        {"an empty picture", pictures / "0_animals.png", Planted::EMPTY_FILE},
        {"a folder as the picture", pictures / "0_animals.png", Planted::FOLDER},
        {"a pipe as the picture", pictures / "0_animals.png", Planted::PIPE},
        {"a link as the picture", pictures / "0_animals.png", Planted::LINK_TO_PICTURE},
        {"a link as the glitter", pictures / "0_animals.glitter.png", Planted::LINK_TO_PICTURE},
        {"a link as the pictures' folder", pictures, Planted::LINK_TO_FOLDER},
        {"a file as the pictures' folder", pictures, Planted::EMPTY_FILE},
        {"a link as the icons' folder", icons, Planted::LINK_TO_FOLDER},
        {"a file as the icons' folder", icons, Planted::EMPTY_FILE},
        {"a folder as the icon", icons / "0_animals.jpg", Planted::FOLDER},
        {"a link as the icon", icons / "0_animals.jpg", Planted::LINK_TO_PICTURE},
    };
    // The picture outside has the page's own size and is solid red. Had the canvas read it through
    // a link, it would have loaded and shown, so a blank layer proves that the link was not
    // followed.
    const std::vector<uint8_t> red = [] {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 40 * 24; ++i) {
            pixels.insert(pixels.end(), {255, 0, 0, 255});
        }
        return pixels;
    }();
    for (const Case& c : cases) {
        // Each case starts from empty folders, so nothing set aside by the case before can satisfy
        // the checks below.
        fs::remove_all(pictures);
        fs::remove_all(icons);
        fs::create_directories(pictures);
        fs::create_directories(icons);
        TemporaryFolder outside("colorbook-outside");
        // Named like the page's picture, so that a link to this folder would offer the canvas a
        // file it looks for.
        const fs::path outsidePicture = outside.path() / "0_animals.png";
        std::string error;
        ASSERT_TRUE(PngWriter::Write(outsidePicture.string(), 40, 24, red, error)) << error;
        std::ifstream original(outsidePicture, std::ios::binary);
        const std::string before(std::istreambuf_iterator<char>(original), {});
        // Clears the place itself, which for some cases is the whole folder, since a link or pipe
        // cannot be created over an existing entry.
        fs::remove_all(c.place);
        switch (c.planted) {
            case Planted::EMPTY_FILE:
                // Opening the stream for writing creates the file, and it closes again with
                // nothing in it.
                std::ofstream{c.place};
                break;
            case Planted::FOLDER:
                // The child keeps the folder from being empty, so a plain remove would not clear
                // it out of the way.
                fs::create_directories(c.place / "inside");
                break;
            case Planted::PIPE:
                // Opening a pipe for reading normally blocks until a writer appears, so a canvas
                // that tried would hang here.
                ASSERT_EQ(::mkfifo(c.place.c_str(), 0600), 0) << c.what;
                break;
            case Planted::LINK_TO_PICTURE:
                fs::create_symlink(outsidePicture, c.place);
                break;
            case Planted::LINK_TO_FOLDER:
                fs::create_directory_symlink(outside.path(), c.place);
                break;
        }

        PaintCanvas canvas;
        Open(canvas);
        EXPECT_EQ(canvas.layer().pixels(), std::vector<uint8_t>(40 * 24 * 4, 0)) << c.what;
        canvas.SetLine(Line("fill", 0x00FF00FF));
        Tap(canvas, {10, 10});
        EXPECT_TRUE(canvas.Save(icons / "0_animals.jpg")) << c.what;
        // symlink_status looks at the entry itself. With status, a link left in place would be
        // reported as the file or folder it points to, and the check would pass.
        for (const fs::path& kept : {pictures / "0_animals.png", icons / "0_animals.jpg"}) {
            EXPECT_EQ(fs::symlink_status(kept).type(), fs::file_type::regular) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(pictures).type(), fs::file_type::directory) << c.what;
        EXPECT_EQ(fs::symlink_status(icons).type(), fs::file_type::directory) << c.what;
        fs::path bad = c.place;
        bad += PaintCanvas::kBadSuffix;
        // The thing in the way may have been renamed with either ending. For a picture, kBadSuffix
        // gives "0_animals.png.bad", and this one gives "0_animals.png.corrupt".
        fs::path corrupt = c.place;
        corrupt += ".corrupt";
        EXPECT_TRUE(fs::symlink_status(bad).type() != fs::file_type::not_found ||
                    fs::symlink_status(corrupt).type() != fs::file_type::not_found)
            << c.what << " is not set aside";
        std::ifstream after(outsidePicture, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before) << c.what;
        // Still one entry outside: the save did not put a picture, mask or icon there through a
        // link.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 1) << c.what;
    }
}

TEST_F(PaintCanvasTest, SparklesStrokesAndClearsUndoAndRedoTheirGlitter) {
    PaintCanvas canvas;
    Open(canvas);
    canvas.SetLine(Sparkles());
    using State = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;
    // A state pairs copies of the paint and the glitter, so an undo that restores only one of them
    // fails the comparison.
    const auto state = [&] { return State{canvas.layer().pixels(), canvas.glitter().pixels()}; };
    // states[i] is the page after i edits: 0 blank, 1 and 2 the strokes in box 1 and box 2, 3 the
    // clear.
    std::vector<State> states = {state()};

    Stroke(canvas, {6, 10}, {12, 12});
    EXPECT_EQ(canvas.glitter().AtPixel(8, 10), 255);
    EXPECT_EQ(canvas.glitter().AtPixel(30, 10), 0);
    states.push_back(state());
    Stroke(canvas, {26, 8}, {32, 16});
    EXPECT_EQ(canvas.glitter().AtPixel(30, 10), 255);
    states.push_back(state());
    canvas.Clear();
    EXPECT_FALSE(AnyGlitter(canvas));
    states.push_back(state());
    EXPECT_EQ(states[3], states[0]);

    // The page is at state 3, so the first undo has to arrive at state 2 and the third at the
    // blank page.
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(canvas.Undo());
        EXPECT_EQ(state(), states[i]) << "undo to state " << i;
    }
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(canvas.Redo());
        EXPECT_EQ(state(), states[i]) << "redo to state " << i;
    }
    // Takes back the clear, which returns to state 2 with both strokes' glitter. The fill then
    // replaces the clear in the history, and undoing it has to restore state 2 in full, glitter
    // included.
    ASSERT_TRUE(canvas.Undo());
    canvas.SetLine(Line("fill", 0xFF0000FF));
    Tap(canvas, {30, 12});
    EXPECT_FALSE(canvas.CanRedo());
    ASSERT_TRUE(canvas.Undo());
    EXPECT_EQ(state(), states[2]);
}

TEST_F(PaintCanvasTest, GlitterIsSavedBesideThePictureAndRestoredWithIt) {
    const fs::path icon = folder_.path() / "icons" / "0_animals.jpg";
    PaintCanvas canvas;
    Open(canvas);
    canvas.SetLine(Sparkles());
    Stroke(canvas, {6, 10}, {12, 12});
    const std::vector<uint8_t> painted = canvas.layer().pixels();
    const std::vector<uint8_t> glitter = canvas.glitter().pixels();
    ASSERT_TRUE(canvas.Save(icon));

    std::string error;
    // No channel count is passed, so the file's own count comes back and can be checked as one
    // grey channel.
    const auto file = ImageDecoder::DecodeFile(canvas.GlitterPath().string(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(canvas.GlitterPath(), folder_.path() / "pictures" / "0_animals.glitter.png");
    EXPECT_EQ(file->channels, 1) << "8-bit grey";
    EXPECT_EQ(file->width, canvas.glitter().width());
    EXPECT_EQ(file->height, canvas.glitter().height());
    EXPECT_EQ(file->pixels, glitter);

    PaintCanvas reopened;
    Open(reopened);
    EXPECT_EQ(reopened.layer().pixels(), painted);
    EXPECT_EQ(reopened.glitter().pixels(), glitter);
    EXPECT_FALSE(reopened.CanUndo());
    // The restored glitter is in no history entry yet, so the clear has to record it for the undo
    // to bring it back.
    reopened.Clear();
    EXPECT_FALSE(AnyGlitter(reopened));
    ASSERT_TRUE(reopened.Undo());
    EXPECT_EQ(reopened.glitter().pixels(), glitter) << "the restored glitter is where undo returns";

    // A cleared page saves an empty mask over the old one.
    reopened.Redo();
    // The redo has cleared the page again, and without an empty mask written over the old one the
    // next canvas would load glitter with no paint beneath it.
    ASSERT_TRUE(reopened.Save(icon));
    PaintCanvas cleared;
    Open(cleared);
    EXPECT_FALSE(AnyGlitter(cleared));
}

TEST_F(PaintCanvasTest, AGlitterFileThatCannotBeUsedIsSetAsideAndThePageKeepsItsPaint) {
    const fs::path maskPath = folder_.path() / "pictures" / "0_animals.glitter.png";
    const auto garbage = [&] { std::ofstream(maskPath) << "not a mask"; };
    const auto wrongSize = [&] {
        // The mask has one cell for every 4 by 4 pixels: 8x8 gives 2x2, while the 40x24 page needs
        // 10x6. The file decodes well, so the size alone must rule it out.
        GlitterMask small(8, 8, PaintCanvas::kGlitterScale);
        small.Mark(4, 4, 4);
        std::string error;
        ASSERT_TRUE(small.Write(maskPath.string(), error)) << error;
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"does not decode", garbage},
        {"is 2x2, not the mask's 10x6", wrongSize},
    };
    // Each case saves a good picture and mask, spoils only the mask, and reopens the page. The
    // paint must survive, because a picture without glitter is still complete.
    for (const auto& [what, spoil] : cases) {
        std::vector<uint8_t> painted;
        {
            PaintCanvas canvas;
            Open(canvas);
            canvas.SetLine(Sparkles());
            Stroke(canvas, {6, 10}, {12, 12});
            painted = canvas.layer().pixels();
            ASSERT_TRUE(canvas.Save(folder_.path() / "icon.jpg"));
        }
        spoil();
        // Forgets what the first canvas logged, so the messages found below come from reopening.
        logs_.clear();
        PaintCanvas reopened;
        Open(reopened);
        EXPECT_EQ(reopened.layer().pixels(), painted) << what;
        EXPECT_FALSE(AnyGlitter(reopened)) << what;
        EXPECT_FALSE(fs::exists(maskPath)) << what;
        EXPECT_TRUE(fs::exists(folder_.path() / "pictures" / "0_animals.glitter.png.bad")) << what;
        EXPECT_TRUE(Logged("0_animals.glitter.png cannot be used")) << what;
        EXPECT_TRUE(Logged("without glitter")) << what;
        // Removed so that the next case has to produce its own set-aside file.
        fs::remove(folder_.path() / "pictures" / "0_animals.glitter.png.bad");
    }
}

TEST_F(PaintCanvasTest, ARegionMapOfAnotherSizeFallsBackToTheOutlinesAreas) {
    PaintCanvas canvas;
    // The map is present but a quarter of the page's area, so Open passes it on without deriving
    // one.
    Open(canvas, std::make_shared<Texture>("regions", 20, 12));
    EXPECT_TRUE(Logged("is 20x12, not the outline's 40x24"));
    ASSERT_EQ(canvas.regions().width(), 40);
    canvas.SetLine(Line("fill", 0x0000FFFF));
    Tap(canvas, {10, 10});
    // This pixel and the next checked one are opposite inner corners of box 1, so the fill reached
    // its full extent at the outline's scale.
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
        // The output is packed with no padding: pixel (10, 10) starts at byte (10 * 40 + 10) * 4 =
        // 1640.
        const uint8_t* p = out.data() + (y * 40 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(10, 10), (std::vector<int>{255, 0, 0, 255}));
    // A wall pixel beside the filled area, where the outline's black has to win.
    EXPECT_EQ(at(2, 10), (std::vector<int>{0, 0, 0, 255}));
    // Outside both boxes nothing is drawn, and the output stays transparent instead of turning to
    // white paper.
    EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(PaintCanvasTest, SavingWithAnUnsafePageIdFailsAndSaysSo) {
    PaintCanvas canvas;
    // Calls SetPage directly, since Open fixes the page id and always supplies a map. The id would
    // climb out of the folder if used as a path, and the null map accounts for the "is missing"
    // message.
    canvas.SetPage(TwoBoxOutline(), nullptr, "../escape", folder_.path());
    // Starts as true, so finding false afterwards proves that the callback ran and reported the
    // failure.
    bool reported = true;
    canvas.onSaved = [&](bool saved) { reported = saved; };
    EXPECT_FALSE(canvas.Save(folder_.path() / "icon.jpg"));
    EXPECT_FALSE(reported);
    EXPECT_TRUE(Logged("cannot name a file"));
    EXPECT_TRUE(Logged("is missing"));
}

}  // namespace
}  // namespace engine
