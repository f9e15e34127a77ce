#pragma once
// Knows which books exist, in which order, which pages each has and where each book's content
// bundle comes from: merges the server's book list with the copy cached on the device, asks for
// the bundle addresses, starts the downloads and counts those still under way.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/net/ISubscriber.h"
#include "protocol/BookInfo.h"

namespace game {

class ConfigStorage : public engine::Component, public ISubscriber {
public:
    static inline ConfigStorage* Instance = nullptr;

    static constexpr char FILE_NAME[] = "books_info.json";
    // Never contacted: bundles with this base address are read from the package.
    static constexpr char PLACEHOLDER_BASE_URL[] = "http://127.0.0.1/packaged/";
    // Weights of the packaged bundles in preload progress, in bytes.
    static constexpr double PACKAGED_BOOK_SIZE = 1577135;
    static constexpr double ICONS_BUNDLE_SIZE = 300;
    static constexpr int kPlaceholderPageCount = 15;
    // A record with fewer pages has placeholder pages and no bundle of its own.
    static constexpr size_t kMinBundlePages = 14;
    static constexpr char kClientNeedsUpdate[] = "ClientNeedsUpdate";

    static inline const std::vector<std::string> packagedBookNames{"animals"};
    // The book keys in display order.
    static const std::vector<std::string>& DefaultBookNames();

    std::vector<std::string> bookNames = DefaultBookNames();
    // Absent until the first load.
    std::optional<std::map<std::string, protocol::BookInfo>> bookInfoCache;
    int32_t waitLoadingAB = 0;
    std::string PATH;
    bool isFirstLaunch = true;

    const std::vector<std::string>& GetBookNames() const { return bookNames; }
    std::vector<std::string> GetOpenBookNames() const { return bookNames; }
    int GetMaxBooks() const { return static_cast<int>(bookNames.size()); }
    // The key at index while the cache holds more than index records.
    std::optional<std::string> GetBookKey(int index) const;
    // The index of the key in bookNames, -1 when absent.
    int32_t IndexOfBook(const std::string& key) const;
    static bool IsPackagedBook(const std::string& key);
    std::string GetBookAssetBundleUrl(const std::string& key) const;
    // A record of 13 pages or fewer gets the placeholder pages first (in memory only).
    std::vector<std::string> GetBookPageNames(const std::string& key);
    static std::vector<std::string> GetPlaceholderPageNames(const std::string& key);
    static std::string GetIconsBundleURL();
    // The reference string of a packaged book's bundle of this name.
    static std::string PackagedBundleUrl(const std::string& bundleName);
    bool IsBookInfoCacheReady() const;
    bool IsBooksOpenReady() const;
    void IncrementWaiter() { ++waitLoadingAB; }
    void SetFirstLaunchTrue() { isFirstLaunch = true; }

    void SubscribeOnline() override;
    void SubscribeOffline() override;
    void SubscribeForcedOffline() override;

    void GetConfig(bool needUpdate);
    void GetConfig(const std::string& path);
    // None is a list the server sent in a shape that could not be read.
    void RecieveNewConfig(const std::optional<std::vector<protocol::BookInfo>>& newList);
    void RecieveBundleUrl(const std::string& url);
    void RecieveBundleUrlList(const std::optional<std::vector<std::string>>& urls);
    void OnABLoaded(const std::string& key);
    void OnABLoaded();

    // In bookNames order, each key once; records of other books are dropped.
    std::vector<protocol::BookInfo> SortList(const std::vector<protocol::BookInfo>& list) const;
    std::vector<protocol::BookInfo> UpdateConfig(
        const std::string& path, const std::vector<protocol::BookInfo>& newList) const;
    // Records changed here or by a local bundle-address answer meanwhile are changed in list too.
    void UpdateCache(std::vector<protocol::BookInfo>& list);
    void SaveToFile(const std::string& path, const std::vector<protocol::BookInfo>& list) const;
    void SaveBundleURL(const std::string& key, const std::string& url);
    // None when the file is missing or does not parse (logged).
    static std::optional<std::vector<protocol::BookInfo>> ReadBookInfos(const std::string& path);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static bool IsServerReachable();
    // What GetBookAssetBundleUrl answers, without its log line.
    std::string BundleUrlOf(const std::string& key) const;
    // Offline or for the packaged book the address is answered locally; an empty local answer
    // names no book, so no load would ever release its count.
    bool IsAnsweredLocallyEmpty(const std::string& key) const;
    // The cached file, else placeholders, and then INIT_BOOKS.
    void LoadLocalConfig(const std::string& path);
    std::vector<protocol::BookInfo> PlaceholderConfig() const;
    // The cache's records in bookNames order, then any others.
    std::vector<protocol::BookInfo> CacheRecords() const;
    void StartBundleLoad(const std::string& key, const std::string& url);
    void AddOnlineHandlers();
    void RemoveOnlineHandlers();

    bool onlineHandlersAdded_ = false;
};

}  // namespace game
