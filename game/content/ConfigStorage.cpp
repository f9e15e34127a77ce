/*
 * Keeps a record per book in bookInfoCache, filled from the server's list or from the JSON file at
 * PATH. GetConfig empties the cache, then asks the server, whose answer enters through
 * RecieveNewConfig, or reads the file through LoadLocalConfig. Both ways lead to UpdateCache,
 * which requests the bundle addresses, and then broadcast INIT_BOOKS. Addresses come back as
 * messages, are stored by SaveBundleURL and start loads; waitLoadingAB counts the loads still
 * expected and OnABLoaded lowers it. Awake must run first, since it claims Instance, sets PATH and
 * adds the listeners for addresses and finished loads.
 */
#include "game/content/ConfigStorage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonMapper.h"
#include "engine/platform/Paths.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/BookInfoListWrapper.h"
#include "game/core/Messenger.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/BookEvent.h"
#include "game/events/CommandEvents.h"
#include "game/events/LobbyEvent.h"
#include "game/net/DevelopmentManager.h"
#include "game/net/InfoBuffer.h"
#include "game/net/InternetChecker.h"
#include "game/net/ItemBuffer.h"
#include "game/screen/ResolutionsController.h"
#include "game/stats/StatInfoController.h"
#include "protocol/BundleReference.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

using UrlHandler = Messenger<std::string>::Handler;
using UrlListHandler = Messenger<std::optional<std::vector<std::string>>>::Handler;
using KeyHandler = Messenger<std::string>::Handler;
using NoArgHandler = Messenger<>::Handler;
using NeedUpdateHandler = Messenger<bool>::Handler;
using ConfigHandler = Messenger<std::optional<std::vector<protocol::BookInfo>>>::Handler;
using ProgressMessenger = Messenger<float, std::optional<std::string>>;

// Adding and removing the listener both build their handler here, so they name the same object and
// method. The cast picks the bool overload of GetConfig.
NeedUpdateHandler NeedUpdateHandlerOf(ConfigStorage* self) {
    return NeedUpdateHandler::Bind(
        self, static_cast<void (ConfigStorage::*)(bool)>(&ConfigStorage::GetConfig));
}

ConfigHandler ConfigHandlerOf(ConfigStorage* self) {
    return ConfigHandler::Bind(self, &ConfigStorage::RecieveNewConfig);
}

// Empty page lists never match, so a record without pages is always refreshed.
bool PagesEqual(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    return !first.empty() && first == second;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

const char* FlagText(bool flag) {
    return flag ? "True" : "False";
}

}  // namespace

// The position in this list is the book's index: "animals" is 0 and "professions" is 7, so
// reordering changes what IndexOfBook reports. Keys are also searched for inside bundle addresses,
// so a key contained in another one would match that book's address too. The local static is built
// on first use, which makes it ready for the initializer of bookNames.
const std::vector<std::string>& ConfigStorage::DefaultBookNames() {
    static const std::vector<std::string> names{"animals",     "dinosaurs",  "music",
                                                "water_world", "princesses", "technics",
                                                "monster",     "professions"};
    return names;
}

void ConfigStorage::Awake() {
    // A second instance stops here without a PATH or listeners. Start and OnDestroy compare
    // Instance with this for the same reason, so the duplicate cannot disturb the live one.
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject* owner = gameObject();
    engine::GameObject::DontDestroyOnLoad(owner);
    PATH = (engine::Paths::dataFolder() / FILE_NAME).string();
    Messenger<std::string>::AddListener(protocol::ITEM_COMMAND::GET_BOOK_ASSET_BUNDLE,
                                        UrlHandler::Bind(this, &ConfigStorage::RecieveBundleUrl),
                                        owner);
    Messenger<std::optional<std::vector<std::string>>>::AddListener(
        protocol::ITEM_COMMAND::GET_ALL_BOOK_ASSET_BUNDLES,
        UrlListHandler::Bind(this, &ConfigStorage::RecieveBundleUrlList), owner);
    Messenger<std::string>::AddListener(
        ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED,
        KeyHandler::Bind(this, static_cast<void (ConfigStorage::*)(const std::string&)>(
                                   &ConfigStorage::OnABLoaded)),
        owner);
    Messenger<>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED,
                             NoArgHandler::Bind(this, static_cast<void (ConfigStorage::*)()>(
                                                          &ConfigStorage::OnABLoaded)),
                             owner);
}

// Both callbacks look up Instance when they are called and capture nothing. With no live instance
// the index is -1, as for an unknown key, and the cache counts as ready.
void ConfigStorage::Start() {
    if (Instance != this || !StatInfoController::Instance) {
        return;
    }
    // The collector outlives no instance of ours in particular, so it asks whichever is live.
    StatInfoController::Instance->bookIndex = [](const std::string& book) {
        return Instance ? Instance->IndexOfBook(book) : -1;
    };
    StatInfoController::Instance->bookInfoCacheReady = [] {
        return !Instance || Instance->IsBookInfoCacheReady();
    };
}

void ConfigStorage::OnDestroy() {
    if (Instance != this) {
        return;
    }
    // These handlers are registered without an owner object, unlike those of Awake, so they are
    // taken off by hand before the component goes.
    RemoveOnlineHandlers();
    Instance = nullptr;
}

// The index has to fit both the cache and bookNames, but the key is taken from bookNames. With 3
// cached records, index 2 gives the third name and index 3 gives none, whichever books are cached.
std::optional<std::string> ConfigStorage::GetBookKey(int index) const {
    if (index < 0 || !bookInfoCache || static_cast<size_t>(index) >= bookInfoCache->size() ||
        static_cast<size_t>(index) >= bookNames.size()) {
        return std::nullopt;
    }
    return bookNames[static_cast<size_t>(index)];
}

int32_t ConfigStorage::IndexOfBook(const std::string& key) const {
    const auto found = std::find(bookNames.begin(), bookNames.end(), key);
    return found == bookNames.end() ? -1 : static_cast<int32_t>(found - bookNames.begin());
}

bool ConfigStorage::IsPackagedBook(const std::string& key) {
    return std::find(packagedBookNames.begin(), packagedBookNames.end(), key) !=
           packagedBookNames.end();
}

std::string ConfigStorage::PackagedBundleUrl(const std::string& bundleName) {
    protocol::BundleReference reference;
    reference.base = PLACEHOLDER_BASE_URL;
    reference.name = bundleName;
    reference.size = PACKAGED_BOOK_SIZE;
    return reference.ToString();
}

std::string ConfigStorage::GetIconsBundleURL() {
    protocol::BundleReference reference;
    reference.base = PLACEHOLDER_BASE_URL;
    reference.name = "icons";
    reference.size = ICONS_BUNDLE_SIZE;
    return reference.ToString();
}

// The packaged book's address is built from its key and the current resolution suffix, without
// looking at its record, so it is available before the cache exists. Other books have only what
// their record holds, and an empty string means no address is known.
std::string ConfigStorage::BundleUrlOf(const std::string& key) const {
    if (IsPackagedBook(key)) {
        return PackagedBundleUrl(key + ResolutionsController::GetCurrResolutionSufixName());
    }
    if (!bookInfoCache) {
        return {};
    }
    const auto found = bookInfoCache->find(key);
    return found == bookInfoCache->end() ? std::string() : found->second.bundleURL;
}

std::string ConfigStorage::GetBookAssetBundleUrl(const std::string& key) const {
    std::string url = BundleUrlOf(key);
    engine::Log::Info(">>>>>>>>BUNDLE URL:" + url);
    return url;
}

// Each path returns at least 14 names. A missing cache, an unknown book or a short record leads to
// the 15 placeholder names, and in the last case they also replace the pages in the cached record.
std::vector<std::string> ConfigStorage::GetBookPageNames(const std::string& key) {
    if (!bookInfoCache) {
        return GetPlaceholderPageNames(key);
    }
    const auto found = bookInfoCache->find(key);
    if (found == bookInfoCache->end()) {
        return GetPlaceholderPageNames(key);
    }
    if (found->second.pages.size() < kMinBundlePages) {
        found->second.pages = GetPlaceholderPageNames(key);
    }
    return found->second.pages;
}

// Names are numbered from zero: "music" gives "0_music" up to "14_music".
std::vector<std::string> ConfigStorage::GetPlaceholderPageNames(const std::string& key) {
    std::vector<std::string> pages;
    pages.reserve(kPlaceholderPageCount);
    for (int i = 0; i < kPlaceholderPageCount; ++i) {
        pages.push_back(std::to_string(i) + "_" + key);
    }
    return pages;
}

// Needs a record for each book and no load outstanding. With the 8 default names, 8 records and a
// count of 1 are not ready yet.
bool ConfigStorage::IsBookInfoCacheReady() const {
    return bookInfoCache && bookInfoCache->size() == static_cast<size_t>(GetMaxBooks()) &&
           waitLoadingAB == 0;
}

bool ConfigStorage::IsBooksOpenReady() const {
    return bookInfoCache && !bookInfoCache->empty();
}

// isFirstLaunch is shared with SubscribeOffline: once either has run, this adds no handlers until
// the flag is set again.
void ConfigStorage::SubscribeOnline() {
    if (!isFirstLaunch) {
        return;
    }
    AddOnlineHandlers();
    isFirstLaunch = false;
}

void ConfigStorage::SubscribeOffline() {
    if (isFirstLaunch) {
        GetConfig(PATH);
        isFirstLaunch = false;
    }
    RemoveOnlineHandlers();
}

void ConfigStorage::SubscribeForcedOffline() {
    // An incomplete configuration is taken again, as on a first start without the server.
    if (!IsBookInfoCacheReady()) {
        SetFirstLaunchTrue();
    }
    SubscribeOffline();
}

// The flag keeps a repeated call from registering the handlers twice, and lets
// RemoveOnlineHandlers be called when none were added.
void ConfigStorage::AddOnlineHandlers() {
    if (onlineHandlersAdded_) {
        return;
    }
    Messenger<bool>::AddListener(DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE,
                                 NeedUpdateHandlerOf(this));
    Messenger<std::optional<std::vector<protocol::BookInfo>>>::AddListener(
        protocol::INFO_COMMAND::BOOKS_INFO, ConfigHandlerOf(this));
    onlineHandlersAdded_ = true;
}

void ConfigStorage::RemoveOnlineHandlers() {
    if (!onlineHandlersAdded_) {
        return;
    }
    Messenger<bool>::RemoveListener(DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE,
                                    NeedUpdateHandlerOf(this));
    Messenger<std::optional<std::vector<protocol::BookInfo>>>::RemoveListener(
        protocol::INFO_COMMAND::BOOKS_INFO, ConfigHandlerOf(this));
    onlineHandlersAdded_ = false;
}

bool ConfigStorage::IsServerReachable() {
    return InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable();
}

// With needUpdate true nothing is loaded and the cache stays as it is.
void ConfigStorage::GetConfig(bool needUpdate) {
    if (!needUpdate) {
        GetConfig(PATH);
    }
}

void ConfigStorage::GetConfig(const std::string& path) {
    // Starts from an empty cache, so IsBooksOpenReady is false until records arrive again. In the
    // server case that is when the BOOKS_INFO listener, added by AddOnlineHandlers, receives the
    // list.
    bookInfoCache.emplace();
    if (IsServerReachable()) {
        InfoBuffer::GetAllBooksInfo();
        return;
    }
    LoadLocalConfig(path);
}

void ConfigStorage::LoadLocalConfig(const std::string& path) {
    if (std::optional<std::vector<protocol::BookInfo>> cached = ReadBookInfos(path)) {
        UpdateCache(*cached);
    } else {
        const bool server =
            InternetChecker::Instance && InternetChecker::Instance->availableServer.value_or(false);
        const bool internet =
            InternetChecker::Instance && InternetChecker::Instance->IsAvailableInternet();
        engine::Log::Error(std::string("NO CONFIG + NO INTERNET ON FIRST LAUNCH s=") +
                           FlagText(server) + " i=" + FlagText(internet));
        // Without a usable file the books still appear, with numbered pages and, except for the
        // packaged one, no bundle address.
        std::vector<protocol::BookInfo> placeholders = PlaceholderConfig();
        UpdateCache(placeholders);
    }
    // Sent after UpdateCache, so listeners find the records already in the cache.
    Messenger<>::Broadcast(BOOK_EVENT::INIT_BOOKS);
}

std::vector<protocol::BookInfo> ConfigStorage::PlaceholderConfig() const {
    std::vector<protocol::BookInfo> list;
    for (const std::string& key : bookNames) {
        // The 15 placeholder pages are above the limit of 14, so UpdateCache leaves the packaged
        // book's address in place.
        protocol::BookInfo record{key, {}, GetPlaceholderPageNames(key)};
        // Without a screen class in its name, so the record stays valid on any screen.
        if (IsPackagedBook(key)) {
            record.bundleURL = PackagedBundleUrl(key);
        }
        list.push_back(std::move(record));
    }
    return list;
}

void ConfigStorage::RecieveNewConfig(
    const std::optional<std::vector<protocol::BookInfo>>& newList) {
    if (!newList) {
        engine::Log::Warning("The server sent no readable book list; the cached one is used.");
        bookInfoCache.emplace();
        LoadLocalConfig(PATH);
        return;
    }
    // The merge reads the old file, so it has to come before anything that writes to PATH,
    // including UpdateCache and the save below.
    std::vector<protocol::BookInfo> list = UpdateConfig(PATH, *newList);
    bookInfoCache.emplace();
    UpdateCache(list);
    // UpdateCache has copied its changes back into the list, so cleared addresses and those
    // answered locally reach the file too.
    SaveToFile(PATH, list);
    Messenger<>::Broadcast(BOOK_EVENT::INIT_BOOKS);
}

// Walks bookNames and takes the first record with each key. A list of "music", "animals", "music"
// becomes "animals", "music".
std::vector<protocol::BookInfo> ConfigStorage::SortList(
    const std::vector<protocol::BookInfo>& list) const {
    std::vector<protocol::BookInfo> sorted;
    for (const std::string& key : bookNames) {
        const auto found =
            std::find_if(list.begin(), list.end(),
                         [&](const protocol::BookInfo& record) { return record.bookName == key; });
        if (found != list.end()) {
            sorted.push_back(*found);
        }
    }
    return sorted;
}

// Merges the server's list into the cached one and returns the result without storing it. Cached
// books that the server leaves out are kept, new ones are appended at the end, and for known ones
// only the pages are replaced, so their cached bundle address survives. If "music" has pages a and
// b in the file and a, b, c from the server, it gets the three pages and keeps its address. With
// no readable file the sorted server list is returned and no update is announced.
std::vector<protocol::BookInfo> ConfigStorage::UpdateConfig(
    const std::string& path, const std::vector<protocol::BookInfo>& newList) const {
    std::vector<protocol::BookInfo> fresh = SortList(newList);
    std::optional<std::vector<protocol::BookInfo>> cached = ReadBookInfos(path);
    if (!cached) {
        engine::Log::Error("OLD CONFIG IS NULL! PATH=" + PATH);
        return fresh;
    }
    std::vector<protocol::BookInfo> old = SortList(*cached);
    // The names are collected once and not extended while records are appended. That is enough
    // because SortList has already reduced the fresh list to one record per key.
    std::vector<std::string> names;
    for (const protocol::BookInfo& record : old) {
        names.push_back(record.bookName);
    }
    bool changed = false;
    for (const protocol::BookInfo& record : fresh) {
        if (std::find(names.begin(), names.end(), record.bookName) == names.end()) {
            old.push_back(record);
            changed = true;
            continue;
        }
        auto kept = std::find_if(old.begin(), old.end(), [&](const protocol::BookInfo& o) {
            return o.bookName == record.bookName;
        });
        if (!PagesEqual(kept->pages, record.pages)) {
            engine::Log::Warning("new pages for book " + record.bookName);
            kept->pages = record.pages;
            changed = true;
        }
    }
    if (changed) {
        engine::Log::Error("Different configs!!");
        Messenger<>::Broadcast(kClientNeedsUpdate);
    }
    return old;
}

// While offline, "music" without an address gives true and is not counted. "animals" has a built
// address and is counted, online or not. With the server reachable, other books give false even
// without an address, since the server may still send one.
bool ConfigStorage::IsAnsweredLocallyEmpty(const std::string& key) const {
    return (!IsServerReachable() || IsPackagedBook(key)) && BundleUrlOf(key).empty();
}

void ConfigStorage::UpdateCache(std::vector<protocol::BookInfo>& list) {
    if (!bookInfoCache) {
        bookInfoCache.emplace();
    }
    bool changed = false;
    for (protocol::BookInfo& record : list) {
        // A record with 13 pages loses its address here and one with 14 keeps it. The change is
        // noted so that the file is rewritten below.
        if (!record.bundleURL.empty() && record.pages.size() < kMinBundlePages) {
            record.bundleURL.clear();
            changed = true;
        }
        (*bookInfoCache)[record.bookName] = record;
        // Decided once the record is in the cache, because BundleUrlOf looks there, and before the
        // request, because a local answer can change that record.
        const bool counted = !IsAnsweredLocallyEmpty(record.bookName);
        ItemBuffer::RequestBundleURL(record.bookName);
        if (counted) {
            ++waitLoadingAB;
        }
    }
    // A local answer may already have given a record its address.
    for (protocol::BookInfo& record : list) {
        if (const auto found = bookInfoCache->find(record.bookName);
            found != bookInfoCache->end()) {
            record = found->second;
        }
    }
    if (changed) {
        SaveToFile(PATH, list);
    }
}

// Bytes that are not valid UTF-8 are replaced in the output, where the library's default would be
// to throw. A failed write is only logged and the caller is not told, so the records in memory
// stay in use.
void ConfigStorage::SaveToFile(const std::string& path,
                               const std::vector<protocol::BookInfo>& list) const {
    nlohmann::ordered_json json;
    engine::JsonMapper::Write(json, BookInfoListWrapper{list});
    const std::string text =
        json.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string error;
    if (!engine::AtomicFile::Write(path, text, error)) {
        engine::Log::Error("Can't save the book configuration to " + path + ": " + error);
    }
}

std::optional<std::vector<protocol::BookInfo>> ConfigStorage::ReadBookInfos(
    const std::string& path) {
    std::error_code code;
    // The overload with an error code reports a failed file query as false instead of throwing, so
    // that case is treated like a missing file.
    if (!std::filesystem::is_regular_file(path, code)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // A file that could not be opened leaves its stream in a failed state, which is noticed here
    // before the text is parsed.
    if (!file) {
        engine::Log::Error("Can't read the book configuration " + path);
        return std::nullopt;
    }
    try {
        // A JSON library exception raised here becomes an empty result, so a damaged file sends
        // LoadLocalConfig to the placeholders and makes UpdateConfig take the server's list as it
        // is.
        return engine::JsonMapper::FromText<BookInfoListWrapper>(text.str()).list;
    } catch (const nlohmann::ordered_json::exception& error) {
        engine::Log::Error("The book configuration " + path +
                           " does not parse and is ignored: " + error.what());
        return std::nullopt;
    }
}

// The map is sorted by key, which would put "dinosaurs" before "animals" only by chance of naming,
// so the order is rebuilt from bookNames. Records with unknown keys follow in map order and are
// not lost when the file is written.
std::vector<protocol::BookInfo> ConfigStorage::CacheRecords() const {
    std::vector<protocol::BookInfo> records;
    if (!bookInfoCache) {
        return records;
    }
    for (const std::string& key : bookNames) {
        if (const auto found = bookInfoCache->find(key); found != bookInfoCache->end()) {
            records.push_back(found->second);
        }
    }
    for (const auto& [key, record] : *bookInfoCache) {
        if (IndexOfBook(key) < 0) {
            records.push_back(record);
        }
    }
    return records;
}

void ConfigStorage::SaveBundleURL(const std::string& key, const std::string& url) {
    // Checked first because indexing the map with an unknown key would create a blank record and
    // distort the size that is compared below.
    if (!bookInfoCache || !bookInfoCache->contains(key)) {
        engine::Log::Warning("No configuration of book " + key + " to keep its bundle address " +
                             url);
        return;
    }
    (*bookInfoCache)[key].bundleURL = url;
    // UpdateCache fills the cache one record at a time and an address can arrive in between. With
    // 8 books, an answer after the third record changes memory only, so the file is not
    // overwritten with 3 books.
    if (bookInfoCache->size() == static_cast<size_t>(GetMaxBooks())) {
        SaveToFile(PATH, CacheRecords());
    }
}

// The address itself tells which book it belongs to, by containing the key. It is stored before
// the load starts, and an address that contains no known key starts nothing.
void ConfigStorage::RecieveBundleUrl(const std::string& url) {
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::START_LOADING_GRAPHICS);
    }
    for (const std::string& key : bookNames) {
        if (!Contains(url, key)) {
            continue;
        }
        SaveBundleURL(key, url);
        Messenger<>::Broadcast(LOBBY_EVENT::FREEZE);
        StartBundleLoad(key, url);
    }
}

void ConfigStorage::StartBundleLoad(const std::string& key, const std::string& url) {
    if (!AssetBundleManager::Instance) {
        engine::Log::Error("No AssetBundleManager to load " + url);
        return;
    }
    // The callbacks hold their own copy of the key, since they run after this call may have
    // returned. On completion the key is broadcast, which brings OnABLoaded to lower the count,
    // and UNFREEZE then ends the FREEZE sent by RecieveBundleUrl.
    static_cast<void>(StartRoutine(AssetBundleManager::Instance->LoadAssetBundlesCoroutine(
        {url},
        [key](float progress) {
            ProgressMessenger::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS, progress,
                                         key);
        },
        [key] {
            Messenger<std::string>::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED, key);
            Messenger<>::Broadcast(LOBBY_EVENT::UNFREEZE);
        },
        IsPackagedBook(key))));
}

// Stores the addresses first and then loads them in a single routine. An absent list stops before
// FREEZE is sent, while an empty one goes on like any other.
void ConfigStorage::RecieveBundleUrlList(const std::optional<std::vector<std::string>>& urls) {
    if (!urls) {
        engine::Log::Warning("The server sent no readable list of bundle addresses.");
        return;
    }
    Messenger<>::Broadcast(LOBBY_EVENT::FREEZE);
    for (const std::string& url : *urls) {
        engine::Log::Info(url);
        for (const std::string& key : bookNames) {
            if (Contains(url, key)) {
                SaveBundleURL(key, url);
            }
        }
    }
    if (!AssetBundleManager::Instance) {
        engine::Log::Error("No AssetBundleManager to load the book bundles");
        return;
    }
    static_cast<void>(StartRoutine(AssetBundleManager::Instance->LoadAssetBundlesCoroutine(
        *urls,
        [](float progress) {
            // Progress covers the whole list here, so no book key is sent with it.
            ProgressMessenger::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS, progress,
                                         std::nullopt);
        },
        [] { Messenger<>::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED); }, false)));
}

// Each finished book lowers the count: with 3 expected, the first two calls return early and the
// third reports the graphics as loaded. An empty key comes from the overload below and leaves the
// count alone, as lowering it from 0 to -1 would suppress the report.
void ConfigStorage::OnABLoaded(const std::string& key) {
    if (!key.empty()) {
        --waitLoadingAB;
    }
    if (waitLoadingAB != 0 || !StatInfoController::Instance) {
        return;
    }
    StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::GRAPHICS_LOADED);
    StatInfoController::Instance->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::BUNDLE_LOADING_COMPLETE);
}

// The list load announces its end once and not per book, so the count is set to zero in one step.
// The empty string then selects the other overload for the report.
void ConfigStorage::OnABLoaded() {
    waitLoadingAB = 0;
    OnABLoaded(std::string());
}

}  // namespace game
