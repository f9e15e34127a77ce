/*
 * Polls on each update until the books, configuration and texture manager are ready, then looks
 * pageId up once. A found page is selected on the canvas and either opens the paint scene at once,
 * when both its textures are in place, or has its pictures requested with the page itself as their
 * receiver. An unknown id is logged and reported through onFailed.
 */
#include "game/content/PageOpener.h"

#include "engine/core/Log.h"
#include "engine/paint/PaintCanvasView.h"
#include "game/content/BookStorage.h"
#include "game/content/ColoringPageConfig.h"
#include "game/content/ConfigStorage.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"

namespace game {

void PageOpener::Update() {
    if (done_ || !BookStorage::Instance || !BookStorage::Instance->IsBookCacheReady() ||
        !ConfigStorage::Instance || !TextureManager::Instance) {
        return;
    }
    // Set before the search, so a page that is not found is reported once and not again on every
    // update.
    done_ = true;
    for (const auto& page : BookStorage::Instance->GetAllPageConfigs()) {
        if (page && page->UniqueId == pageId) {
            Open(page);
            return;
        }
    }
    const std::string reason = "there is no page " + pageId + " in the books";
    engine::Log::Error(reason);
    if (onFailed) {
        onFailed(reason);
    }
}

void PageOpener::Open(const std::shared_ptr<ColoringPageConfig>& page) {
    engine::PaintCanvasView::SelectPage(page);
    if (page->OutlineTexture() && page->RegionTexture()) {
        Messenger<>::Broadcast(SceneLoaderEvents::LOAD_PAINT);
        return;
    }
    const std::string ref = ConfigStorage::Instance->GetBookAssetBundleUrl(page->BookName());
    const bool packaged = ConfigStorage::IsPackagedBook(page->BookName());
    // Follows the page through its shared pointer without keeping it alive, so the requests do not
    // prolong the page's life.
    auto container = ContainerRef<AssetContainer<engine::Texture>>::Of(page);
    // Ahead of the thumbnails the books asked for when they were built, the page's own too:
    // a thumbnail arriving after the outline and region would open the coloring screen again.
    TextureManager* textures = TextureManager::Instance;
    textures->GetAssetFirst(ref + "#" + page->UniqueId + ColoringPageConfig::regionSuffix,
                            container, packaged);
    if (!page->IconPV()->icon) {
        textures->GetAssetFirst(ConfigStorage::GetIconsBundleURL() + "#" + page->UniqueId +
                                    ColoringPageConfig::iconSuffix,
                                container, true);
    }
    textures->GetAssetFirst(ref + "#" + page->UniqueId + ColoringPageConfig::outlineSuffix,
                            container, packaged);
}

}  // namespace game
