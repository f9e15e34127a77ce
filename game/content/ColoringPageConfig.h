#pragma once
// One coloring page of a book: receives its outline, region map and thumbnails from the content
// bundles and announces, once outline and region are both in place, that it can be painted.

#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/paint/AdvancedPageConfig.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/AssetContainer.h"
#include "game/content/IconPageView.h"

namespace game {

class ColoringPageConfig : public engine::AdvancedPageConfig,
                           public AssetContainer<engine::Texture>,
                           public AssetContainer<engine::Sprite> {
public:
    static constexpr char iconSuffix[] = "_icon";
    static constexpr char outlineSuffix[] = "_outline";
    static constexpr char regionSuffix[] = "_region";
    static constexpr char kPageEvent[] = "pageEvent";

    ColoringPageConfig() = default;
    ColoringPageConfig(const std::string& id, const std::string& bookKey);

    std::string bookName;
    std::shared_ptr<engine::Texture> outlineTexture;
    std::shared_ptr<engine::Texture> regionTexture;
    std::shared_ptr<IconPageView> iconPV = std::make_shared<IconPageView>();

    void Init(std::shared_ptr<engine::Texture> outline, std::shared_ptr<engine::Texture> region,
              const std::string& id, const std::string& bookKey);

    const std::string& BookName() const { return bookName; }
    void SetBookName(const std::string& bookKey) { bookName = bookKey; }
    const std::shared_ptr<IconPageView>& IconPV() const { return iconPV; }
    // A page always has a view, so a missing one is replaced by an empty one.
    void SetIconPV(std::shared_ptr<IconPageView> view) {
        iconPV = view ? std::move(view) : std::make_shared<IconPageView>();
    }

    std::shared_ptr<engine::Texture> OutlineTexture() const override { return outlineTexture; }
    void SetOutlineTexture(std::shared_ptr<engine::Texture> texture) override;
    std::shared_ptr<engine::Texture> RegionTexture() const override { return regionTexture; }
    void SetRegionTexture(std::shared_ptr<engine::Texture> texture) override;

    engine::Vector2 GetSize() const override;

    // The texture's own name tells which picture it is; once outline and region are both set,
    // every call broadcasts SceneLoaderEvents LOAD_PAINT and "pageEvent" (book, page). A
    // second copy of the thumbnail the page has (the books and the page being opened both ask
    // for it) changes nothing and is not announced, or it would open the coloring screen anew.
    void SetAsset(std::shared_ptr<engine::Texture> texture, const std::string& url) override;
    // A sprite named like a thumbnail becomes the saved coloring.
    void SetAsset(std::shared_ptr<engine::Sprite> sprite, const std::string& url) override;

    void DisposeTextures();
    // The outline and region leave the page and the texture cache, to be read again when the
    // page is opened next.
    void ReleaseTextures();

private:
    bool IsCurrentIcon(const engine::Texture& texture) const;

    std::string outlineUrl_;
    std::string regionUrl_;
};

}  // namespace game
