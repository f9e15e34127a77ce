#include "game/content/ColoringPageConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/content/BlankPageConfig.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/SceneLoaderEvents.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::LogType;

// The name is what SetAsset sorts by. The size matters only where a test reads it back, as an icon
// rectangle or as a page size.
std::shared_ptr<engine::Texture> Texture(const std::string& name, int width = 4, int height = 2) {
    return std::make_shared<engine::Texture>(name, width, height);
}

// A page of book "music" whose broadcasts are recorded in order.
class ColoringPageConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        Messenger<>::AddListener(SceneLoaderEvents::LOAD_PAINT,
                                 [this] { events.push_back("LOAD_PAINT"); });
        Messenger<std::string, std::string>::AddListener(
            ColoringPageConfig::kPageEvent, [this](const std::string& book, const std::string& id) {
                events.push_back("pageEvent " + book + " " + id);
            });
    }
    // The listeners capture this fixture, so they must be gone before it is destroyed.
    void TearDown() override { MessengerInternal::Reset(); }

    ColoringPageConfig page{"3_music", "music"};
    std::vector<std::string> events;
    LogCapture log;
};

TEST_F(ColoringPageConfigTest, TexturesGoWhereTheirNamesSayAndEveryLaterOneRepeatsTheBroadcasts) {
    EXPECT_EQ(page.UniqueId, "3_music");
    EXPECT_EQ(page.name, "3_music");
    EXPECT_EQ(page.BookName(), "music");

    auto region = Texture("3_music_region");
    page.SetAsset(region, "ref#3_music_region");
    EXPECT_EQ(page.RegionTexture(), region);
    EXPECT_TRUE(events.empty()) << "the outline is still missing";

    auto outline = Texture("3_music_outline");
    page.SetAsset(outline, "ref#3_music_outline");
    EXPECT_EQ(page.OutlineTexture(), outline);
    EXPECT_EQ(events, (std::vector<std::string>{"LOAD_PAINT", "pageEvent music 3_music"}));

    page.SetAsset(Texture("3_music_icon", 6, 4), "ref#3_music_icon");
    ASSERT_TRUE(page.IconPV()->icon);
    EXPECT_EQ(page.IconPV()->icon->rect(), (engine::PixelRect{0, 0, 6, 4}));
    EXPECT_EQ(page.IconPV()->icon->pivot(), (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(events.size(), 4u) << "LOAD_PAINT comes twice";
    EXPECT_EQ(events[2], "LOAD_PAINT");
    EXPECT_EQ(page.RegionTexture(), region) << "the icon replaces neither picture";
    EXPECT_EQ(page.OutlineTexture(), outline);

    const auto icon = page.IconPV()->icon;
    page.SetAsset(Texture("3_music_icon", 6, 4), "icons#3_music_icon");
    EXPECT_EQ(page.IconPV()->icon, icon) << "a second copy of the thumbnail is not taken";
    EXPECT_EQ(events.size(), 4u) << "nor announced: the coloring screen would open again";
    page.SetAsset(Texture("3_music_icon", 8, 4), "ref#3_music_icon");
    EXPECT_NE(page.IconPV()->icon, icon) << "another thumbnail is";
    EXPECT_EQ(events.size(), 6u);
}

TEST_F(ColoringPageConfigTest, UnknownOrMissingTexturesAreLoggedAndIgnored) {
    page.SetAsset(Texture("3_music_shadow"), "ref#3_music_shadow");
    // The reference ends in "_region", yet the null texture is still refused, so a matching
    // reference does not make up for a missing texture.
    page.SetAsset(std::shared_ptr<engine::Texture>(), "ref#3_music_region");
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "Unknown ref#3_music_shadow IS 3_music_shadow region/outline "
                             "TEXTURE2D in ColoringPageConfig 3_music in book music"));
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "Unknown ref#3_music_region IS null region/outline TEXTURE2D in "
                             "ColoringPageConfig 3_music in book music"));
    EXPECT_FALSE(page.RegionTexture());
    EXPECT_FALSE(page.OutlineTexture());
    EXPECT_FALSE(page.IconPV()->icon);
    EXPECT_TRUE(events.empty());
}

// A sprite lands in coloringIcon, while a texture with the same "_icon" ending becomes the view's
// icon.
TEST_F(ColoringPageConfigTest, SpritesNamedAsThumbnailsBecomeTheSavedColoring) {
    auto texture = Texture("t");
    auto icon = engine::Sprite::Create(texture, {0, 0, 4, 2}, {0.5f, 0.5f}, "3_music_icon");
    page.SetAsset(icon, "ref#3_music_icon");
    EXPECT_EQ(page.IconPV()->coloringIcon, icon);
    EXPECT_TRUE(log.Contains(LogType::LOG, "SetAsset <Sprite> in ColoringPageConfig 3_music_icon"));

    // A wrong name and a null sprite give the same warning, hence the count of two, and neither
    // overwrites the icon set before.
    page.SetAsset(engine::Sprite::Create(texture, {0, 0, 4, 2}, {0.5f, 0.5f}, "frame"), "x");
    page.SetAsset(std::shared_ptr<engine::Sprite>(), "y");
    EXPECT_EQ(log.Count(LogType::WARNING,
                        "Unknown ICON sprite in ColoringPageConfig 3_music in book music"),
              2u);
    EXPECT_EQ(page.IconPV()->coloringIcon, icon);
}

TEST_F(ColoringPageConfigTest, SizeFallsBackFromOutlineToStartImageToRegion) {
    struct Case {
        bool outline;
        bool start;
        bool region;
        engine::Vector2 size;
    };
    // Each row drops the next picture in the order of preference, and the sizes all differ, so the
    // result tells which one was used. In the second row 30 by 40 must win over the region's 50 by
    // 60; with no picture left the size is 1 by 1.
    const std::vector<Case> cases = {
        {true, true, true, {10, 20}},
        {false, true, true, {30, 40}},
        {false, false, true, {50, 60}},
        {false, false, false, {1, 1}},
    };
    for (const Case& c : cases) {
        // A new page for each row keeps a StartImage from carrying over into the next one.
        ColoringPageConfig sized("p", "music");
        sized.Init(c.outline ? Texture("p_outline", 10, 20) : nullptr,
                   c.region ? Texture("p_region", 50, 60) : nullptr, "p", "music");
        if (c.start) {
            sized.StartImage = Texture("start", 30, 40);
        }
        // Messages logged while the page was being set up must not count, as the check below is
        // about GetSize alone.
        log.Clear();
        EXPECT_EQ(sized.GetSize(), c.size) << c.outline << c.start << c.region;
        EXPECT_EQ(
            log.Contains(LogType::LOG, "one of Outline, StartImage or Region picture must be set"),
            !c.outline && !c.start && !c.region);
    }
    // A blank page holds no pictures here and answers with its own Size.
    BlankPageConfig blank;
    blank.Size = {7, 9};
    EXPECT_EQ(blank.GetSize(), (engine::Vector2{7, 9}));
}

TEST_F(ColoringPageConfigTest, InitAndDisposeTextures) {
    // Init replaces the id, name and book given to the constructor, not just the two textures.
    page.Init(Texture("a_outline"), Texture("a_region"), "1_monster", "monster");
    EXPECT_EQ(page.UniqueId, "1_monster");
    EXPECT_EQ(page.name, "1_monster");
    EXPECT_EQ(page.BookName(), "monster");
    EXPECT_TRUE(page.OutlineTexture() && page.RegionTexture());
    page.DisposeTextures();
    EXPECT_FALSE(page.OutlineTexture());
    EXPECT_FALSE(page.RegionTexture());
    page.SetIconPV(nullptr);
    EXPECT_TRUE(page.IconPV()) << "a page always has a view";
}

}  // namespace

}  // namespace game
