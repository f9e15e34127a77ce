/*
 * Builds and caches the books from ConfigStorage and keeps their saved colorings up to date. Bus
 * events drive it: two of them rebuild every book through InitBooks, one rebuilds a single book
 * through InitBook, and one reloads the coloring of a single page. InitBook has LoadBook make the
 * pages and then replaces that book's entry in booksCache. The getters read this cache and return
 * new lists, but the pages and icon views in them are shared with it, so a change to a view shows
 * everywhere.
 */
#include "game/content/BookStorage.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/render/Texture.h"
#include "game/content/ConfigStorage.h"
#include "game/content/ContainerRef.h"
#include "game/content/FrameCache.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/BookEvent.h"
#include "game/events/CanvasEvents.h"

namespace game {

namespace {

using NoArgHandler = Messenger<>::Handler;
using KeyHandler = Messenger<std::string>::Handler;
using PageHandler = Messenger<std::shared_ptr<ColoringPageConfig>>::Handler;

}  // namespace

void BookStorage::Awake() {
    // A second copy stays inert.
    if (Instance) {
        return;
    }
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(BOOK_EVENT::INIT_BOOKS,
                             NoArgHandler::Bind(this, &BookStorage::StartInitBooks), owner);
    Messenger<>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED,
                             NoArgHandler::Bind(this, &BookStorage::StartInitBooks), owner);
    // The string sent with this event is used as the book key, so only that book is rebuilt.
    Messenger<std::string>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED,
                                        KeyHandler::Bind(this, &BookStorage::InitBook), owner);
    Messenger<std::shared_ptr<ColoringPageConfig>>::AddListener(
        CANVAS_EVENTS::ICON_CHANGED, PageHandler::Bind(this, &BookStorage::OnIconsChanged), owner);
}

void BookStorage::Start() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void BookStorage::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Falls back to the default names while there is no ConfigStorage, so the getters can be called at
// any time.
std::vector<std::string> BookStorage::BookNames() {
    return ConfigStorage::Instance ? ConfigStorage::Instance->GetBookNames()
                                   : ConfigStorage::DefaultBookNames();
}

// Goes through the configured names because the map itself is sorted by key. Names not built yet
// are skipped, so positions can shift: with A, B and C configured and only A and C built, C is at
// index 1.
std::vector<BookModel> BookStorage::GetBooks() const {
    std::vector<BookModel> books;
    if (!booksCache) {
        return books;
    }
    for (const std::string& key : BookNames()) {
        if (const auto found = booksCache->find(key); found != booksCache->end()) {
            books.push_back(found->second);
        }
    }
    return books;
}

std::vector<std::shared_ptr<ColoringPageConfig>> BookStorage::GetPageConfigs(
    const std::string& bookKey) const {
    if (!booksCache) {
        return {};
    }
    const auto found = booksCache->find(bookKey);
    return found == booksCache->end() ? std::vector<std::shared_ptr<ColoringPageConfig>>()
                                      : found->second.pages;
}

std::vector<std::shared_ptr<ColoringPageConfig>> BookStorage::GetAllPageConfigs() const {
    std::vector<std::shared_ptr<ColoringPageConfig>> pages;
    for (const BookModel& book : GetBooks()) {
        pages.insert(pages.end(), book.pages.begin(), book.pages.end());
    }
    return pages;
}

std::vector<std::shared_ptr<IconPageView>> BookStorage::GetIconViews(
    const std::string& bookKey) const {
    std::vector<std::shared_ptr<IconPageView>> views;
    for (const auto& page : GetPageConfigs(bookKey)) {
        views.push_back(page->IconPV());
    }
    return views;
}

std::vector<std::shared_ptr<IconPageView>> BookStorage::GetAllIconViews() const {
    std::vector<std::shared_ptr<IconPageView>> views;
    for (const auto& page : GetAllPageConfigs()) {
        views.push_back(page->IconPV());
    }
    return views;
}

// Compares counts, not names: with a maximum of 3 and two books built the cache is not ready.
bool BookStorage::IsBookCacheReady() const {
    const size_t maxBooks = ConfigStorage::Instance
                                ? static_cast<size_t>(ConfigStorage::Instance->GetMaxBooks())
                                : ConfigStorage::DefaultBookNames().size();
    return booksCache && booksCache->size() >= maxBooks;
}

void BookStorage::StartInitBooks() {
    static_cast<void>(StartRoutine(InitBooks()));
}

// Checks once per frame until the configuration is ready, testing Instance each time because the
// storage may appear later. After that all books are built without another pause.
engine::Routine BookStorage::InitBooks() {
    while (!ConfigStorage::Instance || !ConfigStorage::Instance->IsBookInfoCacheReady()) {
        co_await engine::NextFrame{};
    }
    size_t pages = 0;
    const std::vector<std::string> keys = BookNames();
    for (const std::string& key : keys) {
        InitBook(key);
        // Read back from the cache for the log total: books of 3 and 4 pages add up to 7.
        pages += GetPageConfigs(key).size();
    }
    engine::Log::Info("books built: " + std::to_string(keys.size()) + " books, " +
                      std::to_string(pages) + " pages");
}

// Unlike InitBooks this does not wait for the configuration; with no ConfigStorage it leaves the
// cache as it was.
void BookStorage::InitBook(const std::string& key) {
    if (!ConfigStorage::Instance) {
        engine::Log::Warning("No book configuration to build book " + key);
        return;
    }
    std::vector<std::string> pageIds = ConfigStorage::Instance->GetBookPageNames(key);
    std::vector<std::shared_ptr<ColoringPageConfig>> pages = LoadBook(key, pageIds);
    // The map is created only if absent, since emplacing again would drop the books already built.
    if (!booksCache) {
        booksCache.emplace();
    }
    (*booksCache)[key] = BookModel{key, std::move(pageIds), std::move(pages)};
}

// Makes one page per id in the same order, which keeps pages and pageIDs of a BookModel aligned.
// Without a TextureManager the pages are still made, with their saved coloring and frame request
// but no thumbnail request.
std::vector<std::shared_ptr<ColoringPageConfig>> BookStorage::LoadBook(
    const std::string& bookName, const std::vector<std::string>& pageIds) const {
    if (!TextureManager::Instance) {
        engine::Log::Warning("No TextureManager for the page thumbnails of book " + bookName);
    }
    std::vector<std::shared_ptr<ColoringPageConfig>> pages;
    pages.reserve(pageIds.size());
    for (const std::string& id : pageIds) {
        auto page = std::make_shared<ColoringPageConfig>(id, bookName);
        // The view is attached before the requests below, as the frame request is handed this view
        // and the thumbnail request is given the page that owns it.
        page->SetIconPV(std::make_shared<IconPageView>(
            IconPageView{id, nullptr, LoadColoringImgFromDisk(*page), nullptr}));
        pages.push_back(page);
        // The part after # names the asset inside the icons bundle: page cat asks for #cat_icon.
        if (TextureManager::Instance) {
            TextureManager::Instance->GetAssetFromStreamingAssets(
                ConfigStorage::GetIconsBundleURL() + "#" + id + iconSuffix,
                ContainerRef<AssetContainer<engine::Texture>>::Of(page));
        }
        if (FrameCache::Instance) {
            FrameCache::Instance->GetFrameTexture(bookName, page->IconPV());
        }
    }
    return pages;
}

std::shared_ptr<engine::Sprite> BookStorage::LoadColoringImgFromDisk(
    const ColoringPageConfig& page) {
    if (page.name.empty()) {
        return nullptr;
    }
    const std::filesystem::path path = page.IconSavePath();
    // With an error code the check reports failure instead of throwing. A page never colored has
    // no file, so this returns null without a log, while a file that does not decode gives a
    // warning.
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        return nullptr;
    }
    std::string error;
    std::optional<engine::DecodedImage> image =
        engine::ImageDecoder::DecodeFile(path.string(), error, 4);
    if (!image) {
        engine::Log::Warning("The saved coloring of page " + page.UniqueId +
                             " does not decode: " + error);
        return nullptr;
    }
    std::shared_ptr<engine::Texture> texture = engine::Texture::FromImage(*image, page.UniqueId);
    if (!texture) {
        return nullptr;
    }
    // The rectangle spans the whole texture: an image of 512 by 256 gives 0, 0, 512, 256.
    return engine::Sprite::Create(texture, {0, 0, texture->width(), texture->height()},
                                  {0.5f, 0.5f}, texture->name());
}

// Finds the view by page id within the book, not by page pointer, so an event carrying a page
// object from before a rebuild still updates the current view. A book not built yet has no views,
// and nothing happens.
void BookStorage::OnIconsChanged(const std::shared_ptr<ColoringPageConfig>& page) {
    if (!page) {
        return;
    }
    for (const auto& view : GetIconViews(page->BookName())) {
        if (view->pageId == page->UniqueId) {
            // The view is the cached one, so its holders see the new coloring; if the file is gone
            // or unreadable the icon becomes null.
            view->coloringIcon = LoadColoringImgFromDisk(*page);
            return;
        }
    }
}

}  // namespace game
