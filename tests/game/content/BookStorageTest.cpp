#include "game/content/BookStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/JpegEncoder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "game/app/StartSceneBuilder.h"
#include "game/content/ConfigStorage.h"
#include "game/content/FrameCache.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/BookEvent.h"
#include "game/events/CanvasEvents.h"
#include "game/net/InternetChecker.h"
#include "game/screen/ResolutionsController.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using engine::LogType;

protocol::BookInfo Book(const std::string& key, int pages) {
    protocol::BookInfo record{key, {}, {}};
    for (int i = 0; i < pages; ++i) {
        record.pages.push_back(key + "_page" + std::to_string(i));
    }
    return record;
}

void WriteJpeg(const std::filesystem::path& path, int width, int height) {
    // Four bytes for each pixel, all 200, which gives an even grey; a 12 by 8 picture takes 384
    // bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
    std::string error;
    // A fatal failure leaves just this helper. The calling test runs on and has to notice the
    // missing file in its own checks.
    ASSERT_TRUE(engine::JpegEncoder::Write(path.string(), width, height, pixels, 100, error))
        << error;
}

// The book store with a configuration store whose cache the test fills, without asset
// managers, in a data folder of its own.
class BookStorageTest : public content_test::DataFolderTest {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up returns from that function alone. The wrapper ends
        // this one too, before any store is created without a data folder.
        ASSERT_NO_FATAL_FAILURE(DataFolderTest::SetUp());
        auto* services = engine::GameObject::Create("Services");
        config = services->AddComponent<ConfigStorage>();
        books = services->AddComponent<BookStorage>();
        app.Step(0.02);
    }

    void Configure(int pages = 15) {
        // Puts a new, empty map into the optional cache, dropping entries from an earlier call.
        config->bookInfoCache.emplace();
        for (const std::string& key : config->GetBookNames()) {
            (*config->bookInfoCache)[key] = Book(key, pages);
        }
    }

    ConfigStorage* config = nullptr;
    BookStorage* books = nullptr;
};

TEST_F(BookStorageTest, BooksAreBuiltOnceTheConfigurationIsReady) {
    EXPECT_EQ(BookStorage::Instance, books);
    EXPECT_TRUE(books->GetPageConfigs("music").empty()) << "not built yet";
    EXPECT_FALSE(books->IsBookCacheReady());

    // Sent before the configuration exists, so the request has to be remembered and carried out in
    // a later frame, once the cache is filled and waitLoadingAB is back at 0.
    Messenger<>::Broadcast(BOOK_EVENT::INIT_BOOKS);
    Configure();
    config->waitLoadingAB = 1;
    app.Step(0.02);
    EXPECT_FALSE(books->booksCache) << "bundle loads are still under way";
    config->waitLoadingAB = 0;
    app.Step(0.02);

    ASSERT_TRUE(books->IsBookCacheReady());
    const std::vector<BookModel> built = books->GetBooks();
    ASSERT_EQ(built.size(), 8u);
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i].bookKey, config->GetBookNames()[i]);
    }
    const auto music = books->GetPageConfigs("music");
    ASSERT_EQ(music.size(), 15u);
    EXPECT_EQ(music[4]->UniqueId, "music_page4");
    EXPECT_EQ(music[4]->name, "music_page4");
    EXPECT_EQ(music[4]->BookName(), "music");
    EXPECT_EQ(music[4]->IconPV()->pageId, "music_page4");
    EXPECT_EQ(books->GetAllPageConfigs().size(), 8u * 15u);
    const auto views = books->GetIconViews("music");
    ASSERT_EQ(views.size(), 15u);
    // Compares pointers: the view list and the page share one view object, so a change through
    // either is seen by both.
    EXPECT_EQ(views[4], music[4]->IconPV());
    EXPECT_EQ(books->GetAllIconViews().size(), 8u * 15u);

    Messenger<std::string>::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED, "music");
    // The old pages are still held by the local list, so a new page cannot reuse an old address
    // and pass for the same one.
    EXPECT_NE(books->GetPageConfigs("music")[4], music[4]) << "a rebuild makes new pages";
}

// The limit lies between 13 and 14 pages. A book of 13 gets the full set of 15 placeholder names,
// from 0_music to 14_music, while a book of 14 keeps its own.
TEST_F(BookStorageTest, ShortBooksAreBuiltWithPlaceholderPages) {
    Configure();
    (*config->bookInfoCache)["music"] = Book("music", 13);
    (*config->bookInfoCache)["monster"] = Book("monster", 14);
    books->InitBook("music");
    books->InitBook("monster");
    const std::vector<BookModel> built = books->GetBooks();
    // The configuration knows more books, but InitBook builds just the one it is given.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].bookKey, "music");
    EXPECT_EQ(built[0].pageIDs, ConfigStorage::GetPlaceholderPageNames("music"));
    ASSERT_EQ(built[0].pages.size(), 15u);
    EXPECT_EQ(built[0].pages.front()->UniqueId, "0_music");
    EXPECT_EQ(built[0].pages.back()->UniqueId, "14_music");
    EXPECT_EQ(built[1].pageIDs, Book("monster", 14).pages);
}

TEST_F(BookStorageTest, SavedColoringIsReadFromTheIconsFolder) {
    ColoringPageConfig page("2_music", "music");
    const std::filesystem::path path = page.IconSavePath();
    EXPECT_EQ(path, folder.path() / "icons" / "2_music.jpg");
    // The folder has to exist by now, because std::ofstream creates a file but no directories.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "icons"));

    EXPECT_FALSE(BookStorage::LoadColoringImgFromDisk(page)) << "nothing saved yet";

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load reads it.
    std::ofstream(path) << "not a picture";
    EXPECT_FALSE(BookStorage::LoadColoringImgFromDisk(page));
    // Two loads have returned nothing by now, with one warning between them: a page that was not
    // saved yet is an ordinary state.
    EXPECT_EQ(log.Count(LogType::WARNING), 1u);

    WriteJpeg(path, 12, 8);
    const auto sprite = BookStorage::LoadColoringImgFromDisk(page);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), (engine::PixelRect{0, 0, 12, 8}));
    EXPECT_EQ(sprite->pivot(), (engine::Vector2{0.5f, 0.5f}));

    // The picture is still on disk, so it is the empty name alone that makes this load give
    // nothing.
    page.name.clear();
    EXPECT_FALSE(BookStorage::LoadColoringImgFromDisk(page)) << "a page without a name";
}

TEST_F(BookStorageTest, ChangedThumbnailRefreshesOnlyItsOwnView) {
    Configure();
    books->InitBook("music");
    const auto views = books->GetIconViews("music");
    ASSERT_EQ(views.size(), 15u);
    EXPECT_FALSE(views[1]->coloringIcon);

    // A separate object with the names of a page in the book, so the view has to be found by those
    // names and not by pointer.
    auto painted = std::make_shared<ColoringPageConfig>("music_page1", "music");
    WriteJpeg(painted->IconSavePath(), 4, 4);
    Messenger<std::shared_ptr<ColoringPageConfig>>::Broadcast(CANVAS_EVENTS::ICON_CHANGED, painted);

    // No frame has run since the broadcast, so the view is refreshed while the message is being
    // delivered.
    EXPECT_TRUE(views[1]->coloringIcon);
    EXPECT_FALSE(views[0]->coloringIcon);
    EXPECT_FALSE(views[2]->coloringIcon);

    books->InitBook("music");
    EXPECT_TRUE(books->GetIconViews("music")[1]->coloringIcon) << "a rebuild reads it again";
}

// The whole offline start with real bundles in the package: the configuration loads the
// packaged book, the books are built, and thumbnails and frames arrive from the icons bundle.
class BookStorageBundleTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        StartSceneBuilder::SetItemBufferHooks();
        previousData = engine::Paths::dataFolder();
        std::string error;
        ASSERT_TRUE(engine::Paths::SetDataFolder(folder.path() / "data", error)) << error;
    }
    void TearDown() override {
        // An unset folder cannot be set again; it stays on the removed temporary one.
        std::string error;
        if (!previousData.empty()) {
            EXPECT_TRUE(engine::Paths::SetDataFolder(previousData, error)) << error;
        }
        ContentTest::TearDown();
    }
    std::filesystem::path previousData;
    LogCapture log;
};

TEST_F(BookStorageBundleTest, OfflineStartBuildsBooksWithThumbnailsAndFrames) {
    const std::string suffix = ResolutionsController::GetCurrResolutionSufixName();
    Package("animals" + suffix,
            BundleBytes("animals" + suffix, 0, {Image("0_animals_outline", "texture", Png())}));
    std::vector<content_test::TestAsset> icons = {Image("0_animals_icon", "texture", Png())};
    // Adds a frame for each default book. If one were missing, the views of that book would stay
    // without a frame and the wait for all of them would fail.
    for (const std::string& key : ConfigStorage::DefaultBookNames()) {
        icons.push_back(Image(key + "_frame", "texture", Png()));
    }
    Package("icons", BundleBytes("icons", 0, icons));

    auto* services = engine::GameObject::Create("Services");
    auto* config = services->AddComponent<ConfigStorage>();
    auto* books = services->AddComponent<BookStorage>();
    auto* frames = services->AddComponent<FrameCache>();

    config->SubscribeOffline();
    // The waits follow the order in which the stages depend on each other, so the one that fails
    // shows where the chain broke.
    ASSERT_TRUE(PumpUntil([&] { return config->IsBookInfoCacheReady(); }));
    ASSERT_TRUE(PumpUntil([&] { return books->IsBookCacheReady(); }));
    // Fetches the views anew on each call, since a rebuild during loading would leave older
    // pointers on replaced pages. std::all_of is true for an empty list, which is why the books
    // have to be ready first.
    const auto everyViewFramed = [&] {
        const auto views = books->GetAllIconViews();
        return std::all_of(views.begin(), views.end(), [](const auto& v) { return v->frame; });
    };
    ASSERT_TRUE(PumpUntil(everyViewFramed));
    ASSERT_TRUE(Settle());

    // Frames are kept for each book and not for each view: 8 of them serve 8 * 15 = 120 views.
    EXPECT_EQ(frames->frames.size(), 8u);
    EXPECT_EQ(frames->waiter, 0);
    const auto animals = books->GetIconViews("animals");
    // The packaged bundle holds the outline of a single page, yet the book still gets its 15.
    ASSERT_EQ(animals.size(), 15u);
    ASSERT_TRUE(animals[0]->icon) << "the thumbnail came from the icons bundle";
    EXPECT_FALSE(animals[1]->icon) << "the bundle has no thumbnail for it";
}

}  // namespace

}  // namespace game
