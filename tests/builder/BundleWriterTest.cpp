/*
 * Writes a small bundle with BundleWriter and opens it with engine::Bundle, so the writer is held
 * to what the engine's loader accepts and not to a byte layout repeated here. PageBundle prepares
 * the same assets for each test. Beyond the round trip, the tests compare two writes byte for byte
 * and provoke failed writes to see what is left on disk.
 */
#include "builder/BundleWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "builder/PngEncoder.h"
#include "engine/assets/Bundle.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

// An image with the same value in each channel of each pixel. If encoding fails the result is
// empty, and the reason is dropped.
std::vector<uint8_t> Png(int width, int height, int channels, uint8_t value) {
    engine::DecodedImage image{
        .width = width,
        .height = height,
        .channels = channels,
        .pixels = std::vector<uint8_t>(size_t(width) * height * channels, value)};
    std::string error;
    return PngEncoder::Encode(image, error).value_or(std::vector<uint8_t>{});
}

// Stream buffer iterators take the bytes as they are, white space included. A file that cannot be
// opened gives an empty vector, so two missing files would compare equal; callers assert the
// writes first.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The textures have 2, 1 and 4 channels, so that each of these pixel layouts passes through the
// loader. The value 3 in the region is what the round trip looks for.
BundleWriter PageBundle() {
    BundleWriter writer("music.16x9", 7);
    const auto texture = engine::BundleAssetType::TEXTURE;
    writer.Add("0_music_outline", texture, "pages/0_music_outline.png", Png(8, 4, 2, 0));
    writer.Add("0_music_region", texture, "pages/0_music_region.png", Png(8, 4, 1, 3));
    writer.Add("music_frame", texture, "frames/music_frame.png", Png(6, 6, 4, 200),
               {{"corner", {0, 0, 3, 3}, {0.5f, 0.5f}}, {"edge", {3, 0, 3, 6}, {0.0f, 1.0f}}});
    // Two assets may share one stored file.
    writer.Add("0_music_icon", texture, "pages/0_music_region.png", Png(8, 4, 1, 3));
    writer.Add("notes", engine::BundleAssetType::JSON, "data/notes.json",
               std::vector<uint8_t>{'[', '1', ']'});
    return writer;
}

TEST(BundleWriterTest, TheEngineOpensTheBundleAndLoadsEveryAsset) {
    TemporaryFolder folder;
    std::string error;
    // Nothing here creates "out", so Write has to make the parent folder itself.
    ASSERT_TRUE(PageBundle().Write(folder.path() / "out" / "music.16x9", error)) << error;

    auto bundle = engine::Bundle::OpenFile(folder.path() / "out" / "music.16x9", error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->name(), "music.16x9");
    EXPECT_EQ(bundle->version(), 7u);
    // The names come back in the order of the Add calls, not sorted: music_frame stands before
    // 0_music_icon.
    EXPECT_EQ(bundle->assetNames(),
              (std::vector<std::string>{"0_music_outline", "0_music_region", "music_frame",
                                        "0_music_icon", "notes"}));
    for (const std::string& name : bundle->assetNames()) {
        EXPECT_NE(bundle->Load(name, error), nullptr) << name << ": " << error;
    }
    const auto region = bundle->Load("0_music_region", error);
    ASSERT_NE(region, nullptr);
    ASSERT_NE(region->texture, nullptr);
    EXPECT_EQ(region->texture->width(), 8);
    EXPECT_EQ(region->texture->pixels()[0], 3) << "a grey region id reads back in red";
    const auto frame = bundle->Load("music_frame", error);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->subAssets.size(), 2u);
    // Parts keep their order too: index 1 is "edge", the second one given to Add.
    EXPECT_EQ(frame->subAssets[1]->rect(), (engine::PixelRect{3, 0, 3, 6}));
    EXPECT_EQ(frame->subAssets[1]->pivot().y, 1.0f);
    EXPECT_EQ(bundle->Load("notes", error)->text, "[1]");
    // The temporary file beside the target must be gone after a successful write.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "music.16x9.tmp"));
}

// Anything that differs between two runs, such as a time stamp or the target's path, would break
// this if it got into the file.
TEST(BundleWriterTest, EqualContentGivesEqualBytes) {
    TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(PageBundle().Write(folder.path() / "a", error)) << error;
    ASSERT_TRUE(PageBundle().Write(folder.path() / "b", error)) << error;
    EXPECT_EQ(FileBytes(folder.path() / "a"), FileBytes(folder.path() / "b"));
}

TEST(BundleWriterTest, AnUnwritablePlaceFailsWithTheReasonAndKeepsTheOldFile) {
    TemporaryFolder folder;
    const auto blocker = folder.Write("blocker", "a file, not a folder");
    std::string error;
    // The parent in this path is an ordinary file, so no folder can be made there.
    EXPECT_FALSE(PageBundle().Write(blocker / "music.16x9", error));
    EXPECT_NE(error.find("music.16x9"), std::string::npos) << error;

    // A folder where the bundle should go: the rename fails and nothing else is left.
    std::filesystem::create_directories(folder.path() / "taken" / "x");
    // Cleared so that the check below sees only the message of the second failure.
    error.clear();
    EXPECT_FALSE(PageBundle().Write(folder.path() / "taken", error));
    EXPECT_FALSE(error.empty());
    // The x inside shows that the folder's content survived the failed write.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken" / "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "taken.tmp"));
}

}  // namespace

}  // namespace builder
