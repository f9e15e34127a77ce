#pragma once
// Turns the book configuration into books the game can show: one BookModel per book with one
// ColoringPageConfig per page, rebuilt whenever the configuration or a book's bundle arrives.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/content/BookModel.h"
#include "game/content/ColoringPageConfig.h"
#include "game/content/IconPageView.h"
#include "game/net/ISubscriber.h"

namespace game {

class BookStorage : public engine::Component, public ISubscriber {
public:
    static inline BookStorage* Instance = nullptr;
    static constexpr char frameSuffix[] = "_frame";
    static constexpr char iconSuffix[] = "_icon";

    // Index in the configuration's bookNames of the book being shown.
    int32_t CurrIndexBook = 0;
    // Absent until the first build.
    std::optional<std::map<std::string, BookModel>> booksCache;

    // The built books in bookNames order.
    std::vector<BookModel> GetBooks() const;
    std::vector<BookModel> GetOpenBooks() const { return GetBooks(); }
    // Empty for a book not built yet.
    std::vector<std::shared_ptr<ColoringPageConfig>> GetPageConfigs(
        const std::string& bookKey) const;
    std::vector<std::shared_ptr<ColoringPageConfig>> GetAllPageConfigs() const;
    std::vector<std::shared_ptr<IconPageView>> GetIconViews(const std::string& bookKey) const;
    std::vector<std::shared_ptr<IconPageView>> GetAllIconViews() const;
    bool IsBookCacheReady() const;

    // Waits for the configuration and then builds every book.
    engine::Routine InitBooks();
    void InitBook(const std::string& key);
    std::vector<std::shared_ptr<ColoringPageConfig>> LoadBook(
        const std::string& bookName, const std::vector<std::string>& pageIds) const;
    // The child's saved coloring of the page, or none when there is none or it does not decode.
    static std::shared_ptr<engine::Sprite> LoadColoringImgFromDisk(const ColoringPageConfig& page);
    void OnIconsChanged(const std::shared_ptr<ColoringPageConfig>& page);

    // Every book is open, so the online state changes nothing here.
    void SubscribeOnline() override {}
    void SubscribeOffline() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartInitBooks();
    static std::vector<std::string> BookNames();
};

}  // namespace game
