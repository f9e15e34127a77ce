/*
 * Opens a zip archive from disk or memory, checks it against the limits and its manifest, and
 * turns named assets into bytes, text, textures and sprites. Both ways of opening end in Finish,
 * which indexes the entries and then reads the manifest; the bundle is handed out only if both
 * succeed. From then on the entry index and asset list stay unchanged, so lookups take no lock,
 * while reads of the archive take archiveMutex_. A load goes through Find, ReadFile and Decode;
 * LoadAsync runs these on a worker and posts the result to the main thread, which logs failures
 * and calls back.
 */
#include "engine/assets/Bundle.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorkerPool.h"

namespace engine {
namespace {

using nlohmann::json;

// Turns the bare code that zip_open reports into text. The message belongs to the zip_error_t, so
// it is copied into a string before zip_error_fini releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Refuses fields outside the list, so a misspelt optional field is an error instead of being
// ignored. It does not check that the listed fields are present; callers do that themselves.
bool HasOnlyKeys(const json& object, std::initializer_list<std::string_view> keys,
                 std::string& reason) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            reason = "unknown field \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// Accepts four whole numbers that each fit an int, with width and height above zero. The rect is
// written only on success. Whether it lies inside the image is left to Decode, since the image
// size is not known here.
bool ParseRect(const json& value, PixelRect& rect, std::string& reason) {
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    if (!value.is_array() || value.size() != 4) {
        reason = "rect is not [x, y, width, height]";
        return false;
    }
    int64_t parts[4];
    for (size_t i = 0; i < 4; ++i) {
        // A number written as 8.0 is a float to the JSON library and is refused. An unsigned value
        // too large for int64_t turns negative in the conversion, so the test below zero catches
        // it too.
        if (!value[i].is_number_integer() || value[i].get<int64_t>() < 0 ||
            value[i].get<int64_t>() > kMax) {
            reason = "rect is not [x, y, width, height] in whole pixels";
            return false;
        }
        parts[i] = value[i].get<int64_t>();
    }
    if (parts[2] == 0 || parts[3] == 0) {
        reason = "rect is empty";
        return false;
    }
    rect = {static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
            static_cast<int>(parts[3])};
    return true;
}

// Takes two numbers of any kind, whole or fractional. They are not held to 0..1, so a pivot may
// lie outside the rect.
bool ParsePivot(const json& value, Vector2& pivot, std::string& reason) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
        !std::isfinite(value[0].get<double>()) || !std::isfinite(value[1].get<double>())) {
        reason = "pivot is not [x, y]";
        return false;
    }
    pivot = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

// Appends the parsed sub-assets to out in list order. On failure out keeps those read before the
// bad one, which does no harm as the whole bundle is then given up.
bool ParseSubAssets(const json& value, std::vector<BundleSubAsset>& out, std::string& reason) {
    if (!value.is_array()) {
        reason = "subAssets is not a list";
        return false;
    }
    for (const json& item : value) {
        BundleSubAsset sub;
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
            !SafeName::IsSafe(item["name"].get<std::string>())) {
            reason = "a sub-asset has no safe name";
            return false;
        }
        sub.name = item["name"].get<std::string>();
        if (!item.contains("rect")) {
            reason = "sub-asset " + sub.name + " has no rect";
            return false;
        }
        // The checks run left to right and stop at the first failure, so reason holds that one's
        // message when the sub-asset's name is put in front of it. Without a pivot, sub keeps the
        // one it was created with.
        if (!HasOnlyKeys(item, {"name", "rect", "pivot"}, reason) ||
            !ParseRect(item["rect"], sub.rect, reason) ||
            (item.contains("pivot") && !ParsePivot(item["pivot"], sub.pivot, reason))) {
            reason = "sub-asset " + sub.name + ": " + reason;
            return false;
        }
        // Names need to be unique only within one asset; two assets may each have a sub-asset of
        // the same name.
        for (const auto& earlier : out) {
            if (earlier.name == sub.name) {
                reason = "sub-asset " + sub.name + " appears twice";
                return false;
            }
        }
        out.push_back(std::move(sub));
    }
    return true;
}

// Only the far edges are tested, because ParseRect has already refused negative positions. The
// sums are made in 64 bits: x 2147483647 with width 1 gives 2147483648 instead of overflowing an
// int. On a texture 64 wide, x 56 with width 8 fits exactly, while x 60 with width 8 reaches 68
// and does not.
bool Fits(const PixelRect& rect, const Texture& texture) {
    return int64_t{rect.x} + rect.width <= texture.width() &&
           int64_t{rect.y} + rect.height <= texture.height();
}

}  // namespace

Bundle::Bundle(std::string label, BundleLimits limits)
    : label_(std::move(label)), limits_(limits) {}

Bundle::~Bundle() {
    // Null when opening failed. zip_discard closes without writing anything back, and it runs
    // before the members are destroyed, so bytes_ is still there for an archive that reads from
    // it.
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

std::shared_ptr<Bundle> Bundle::OpenFile(const std::filesystem::path& path, std::string& error,
                                         BundleLimits limits) {
    // The constructor is private, so std::make_shared cannot reach it. The bundle is made before
    // the archive is opened so that Describe can already name it in errors.
    std::shared_ptr<Bundle> bundle(new Bundle(path.filename().string(), limits));
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's directory with the entries' own headers and
    // refuse the archive when they disagree.
    bundle->archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (bundle->archive_ == nullptr) {
        error =
            bundle->Describe("cannot be opened from " + path.string() + ": " + ZipErrorText(code));
        return nullptr;
    }
    return Finish(std::move(bundle), error);
}

std::shared_ptr<Bundle> Bundle::OpenBytes(std::vector<uint8_t> bytes, std::string name,
                                          std::string& error, BundleLimits limits) {
    std::shared_ptr<Bundle> bundle(new Bundle(std::move(name), limits));
    // The source reads the bundle's own copy, which lives as long as the archive.
    bundle->bytes_ = std::move(bytes);
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer, which stays owned by bytes_. That vector must not
    // be changed while the archive is open.
    zip_source_t* source =
        zip_source_buffer_create(bundle->bytes_.data(), bundle->bytes_.size(), 0, &zipError);
    if (source != nullptr) {
        bundle->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
        if (bundle->archive_ == nullptr) {
            // A successful open takes over the source, but a failed one leaves it with the caller,
            // so it is freed only here.
            zip_source_free(source);
        }
    }
    if (bundle->archive_ == nullptr) {
        error = bundle->Describe(std::string("is not a readable zip archive: ") +
                                 zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    return Finish(std::move(bundle), error);
}

// Indexing has to come first, as ReadManifest finds the manifest and checks each asset's file
// through files_. On failure the last reference goes away on return, and the destructor closes the
// archive.
std::shared_ptr<Bundle> Bundle::Finish(std::shared_ptr<Bundle> bundle, std::string& error) {
    if (!bundle->IndexEntries(error) || !bundle->ReadManifest(error)) {
        return nullptr;
    }
    return bundle;
}

// Fills files_ and holds the archive to its limits without inflating anything: the sizes compared
// are those the archive declares. ReadFile later refuses an entry whose contents do not match its
// declared size.
bool Bundle::IndexEntries(std::string& error) {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits_.maxEntries) {
        error = Describe("has " + std::to_string(count) + " entries, more than the " +
                         std::to_string(limits_.maxEntries) + " allowed");
        return false;
    }
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The valid bits tell which fields libzip filled in. The name is the key in files_ and the
        // size feeds the limits, so an entry lacking either is refused.
        if (zip_stat_index(archive_, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            error = Describe("has an unreadable entry " + std::to_string(i) + ": " +
                             zip_strerror(archive_));
            return false;
        }
        std::string name = stat.name;
        if (stat.size > limits_.maxEntryBytes) {
            error = Describe("entry " + name + " is " + std::to_string(stat.size) +
                             " bytes, more than the " + std::to_string(limits_.maxEntryBytes) +
                             " allowed");
            return false;
        }
        // Checked after each addition, so the sum never runs more than one entry past the limit
        // before the loop ends.
        total += stat.size;
        if (total > limits_.maxTotalBytes) {
            error = Describe("holds more than the " + std::to_string(limits_.maxTotalBytes) +
                             " bytes allowed");
            return false;
        }
        // Two entries of one name would let different readers see different contents.
        if (!files_.emplace(name, File{i, stat.size}).second) {
            error = Describe("has the entry " + name + " twice");
            return false;
        }
    }
    return true;
}

// Checks the manifest strictly and fills name_, version_, assets_ and byName_. A failure can leave
// these partly filled, so the bundle must then be dropped, as Finish does.
bool Bundle::ReadManifest(std::string& error) {
    if (!files_.contains(kManifest)) {
        error = Describe("has no " + std::string(kManifest));
        return false;
    }
    auto bytes = ReadFile(kManifest, error);
    if (!bytes) {
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is tested below.
    json manifest = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    // Returns false so that each check can set the error and leave in one statement.
    auto fail = [&](const std::string& reason) {
        error = Describe(std::string(kManifest) + ": " + reason);
        return false;
    };
    std::string reason;
    if (manifest.is_discarded() || !manifest.is_object()) {
        return fail("not a JSON object");
    }
    if (!HasOnlyKeys(manifest, {"name", "version", "assets"}, reason)) {
        return fail(reason);
    }
    if (!manifest.contains("name") || !manifest["name"].is_string() ||
        !SafeName::IsSafe(manifest["name"].get<std::string>())) {
        return fail("no safe bundle name");
    }
    // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are both
    // refused. The range is tested on 64 bits because 4294967296 would become 0 as a uint32_t.
    if (!manifest.contains("version") || !manifest["version"].is_number_unsigned() ||
        manifest["version"].get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
        return fail("version is not a whole number from 0 to 4294967295");
    }
    if (!manifest.contains("assets") || !manifest["assets"].is_array()) {
        return fail("no assets list");
    }
    name_ = manifest["name"].get<std::string>();
    version_ = manifest["version"].get<uint32_t>();

    for (const json& item : manifest["assets"]) {
        if (!item.is_object()) {
            return fail("an asset is not an object");
        }
        if (!item.contains("name") || !item["name"].is_string() ||
            !SafeName::IsSafe(item["name"].get<std::string>())) {
            // A missing name is shown as null. The replace handler makes dump substitute invalid
            // UTF-8 where it would otherwise throw.
            return fail(
                "an asset has no safe name: " +
                item.value("name", json()).dump(-1, ' ', false, json::error_handler_t::replace));
        }
        Entry entry;
        entry.name = item["name"].get<std::string>();
        // Refers to entry rather than copying it, so it must not be called once entry has been
        // moved into assets_.
        auto failAsset = [&](const std::string& why) {
            return fail("asset " + entry.name + ": " + why);
        };
        if (!HasOnlyKeys(item, {"name", "type", "file", "rect", "pivot", "subAssets"}, reason)) {
            return failAsset(reason);
        }
        // A missing type or one that is not a string ends up as nullopt, and so shares the unknown
        // type error below.
        auto type = item.contains("type") && item["type"].is_string()
                        ? ParseBundleAssetType(item["type"].get<std::string>())
                        : std::nullopt;
        if (!type) {
            return failAsset(
                "unknown type " +
                item.value("type", json()).dump(-1, ' ', false, json::error_handler_t::replace));
        }
        entry.type = *type;
        if (!item.contains("file") || !item["file"].is_string()) {
            return failAsset("no file");
        }
        entry.file = item["file"].get<std::string>();
        // Every Entry::file is therefore a key of files_, which ReadFile relies on. The name must
        // match the archive's exactly, and several assets may share one file.
        if (!files_.contains(entry.file)) {
            return failAsset("its file " + entry.file + " is not in the archive");
        }
        bool image =
            entry.type == BundleAssetType::TEXTURE || entry.type == BundleAssetType::SPRITE;
        if ((item.contains("rect") || item.contains("pivot")) &&
            entry.type != BundleAssetType::SPRITE) {
            return failAsset("only sprites have a rect or pivot");
        }
        if (item.contains("subAssets") && !image) {
            return failAsset("only textures and sprites have sub-assets");
        }
        PixelRect rect;
        // Without a rect, entry.rect stays unset and Decode uses the whole image.
        if (item.contains("rect")) {
            if (!ParseRect(item["rect"], rect, reason)) {
                return failAsset(reason);
            }
            entry.rect = rect;
        }
        if ((item.contains("pivot") && !ParsePivot(item["pivot"], entry.pivot, reason)) ||
            (item.contains("subAssets") &&
             !ParseSubAssets(item["subAssets"], entry.subAssets, reason))) {
            return failAsset(reason);
        }
        // The size before push_back is the index this entry is about to get: 0 for the first
        // asset, 1 for the second. The two statements must stay in this order.
        if (!byName_.emplace(entry.name, assets_.size()).second) {
            return fail("asset " + entry.name + " appears twice");
        }
        assets_.push_back(std::move(entry));
    }
    return true;
}

std::vector<std::string> Bundle::assetNames() const {
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& entry : assets_) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> Bundle::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& entry : assets_) {
        if (entry.type == BundleAssetType::SCENE) {
            names.push_back(entry.name);
        }
    }
    return names;
}

bool Bundle::Contains(std::string_view assetName) const {
    return Find(assetName) != nullptr;
}

std::optional<BundleAssetType> Bundle::assetType(std::string_view assetName) const {
    const Entry* entry = Find(assetName);
    return entry ? std::optional(entry->type) : std::nullopt;
}

// An unknown asset also gives an empty list; Contains tells the two cases apart.
std::vector<BundleSubAsset> Bundle::subAssets(std::string_view assetName) const {
    const Entry* entry = Find(assetName);
    return entry ? entry->subAssets : std::vector<BundleSubAsset>{};
}

// The pointer leads into assets_, which does not change once the bundle is open, so it stays valid
// as long as the bundle does.
const Bundle::Entry* Bundle::Find(std::string_view assetName) const {
    auto it = byName_.find(assetName);
    return it == byName_.end() ? nullptr : &assets_[it->second];
}

// Gives the entry's contents as stored, without the JSON check or image decoding that Load does.
std::optional<std::vector<uint8_t>> Bundle::ReadBytes(std::string_view assetName,
                                                      std::string& error) const {
    const Entry* entry = Find(assetName);
    if (entry == nullptr) {
        error = Describe("has no asset " + std::string(assetName));
        return std::nullopt;
    }
    return ReadFile(entry->file, error);
}

std::optional<std::string> Bundle::ReadText(std::string_view assetName, std::string& error) const {
    auto bytes = ReadBytes(assetName, error);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

// The file must be a key of files_, as the lookup is not tested: ReadManifest checks this for the
// manifest and for every asset's file. Gives the whole entry or an error, never a part of it.
std::optional<std::vector<uint8_t>> Bundle::ReadFile(std::string_view file,
                                                     std::string& error) const {
    const File& info = files_.find(file)->second;
    const std::string name(file);
    // Held until return, so opening, reading, closing and fetching libzip's error text are not
    // mixed with another thread's. Decoding happens after this method, so workers wait for each
    // other only while reading.
    std::lock_guard lock(archiveMutex_);
    zip_file_t* stream = zip_fopen_index(archive_, info.index, 0);
    if (stream == nullptr) {
        error = Describe("cannot read " + name + ": " + zip_strerror(archive_));
        return std::nullopt;
    }
    // Reading stops at the size the directory gave, which was checked against the limits, so
    // an entry that inflates past its header cannot take more memory than allowed.
    std::vector<uint8_t> bytes(info.size);
    uint64_t got = 0;
    zip_int64_t n = 1;
    // zip_fread may give fewer bytes than asked for, so it is repeated until the buffer is full,
    // the entry ends (0) or reading fails (below zero). An empty entry skips the loop and goes
    // straight to the extra read, since n starts at 1.
    while (got < info.size && n > 0) {
        n = zip_fread(stream, bytes.data() + got, info.size - got);
        got += n > 0 ? static_cast<uint64_t>(n) : 0;
    }
    uint8_t extra = 0;
    if (n >= 0 && got == info.size) {
        // One more read reaches the end of the entry, where libzip checks its checksum.
        n = zip_fread(stream, &extra, 1);
    }
    // The text belongs to the stream, so it is copied before zip_fclose.
    std::string reason = n < 0 ? zip_file_strerror(stream) : "";
    zip_fclose(stream);
    if (n < 0) {
        error = Describe("cannot read " + name + ": " + reason);
        return std::nullopt;
    }
    // With a declared size of 10, an entry that ends after 7 bytes leaves got at 7 and is refused
    // here. One that still has data after 10 makes the extra read return 1 and is refused below. A
    // matching entry has got at 10 and n at 0.
    if (got < info.size) {
        error = Describe("entry " + name + " is shorter than its header says");
        return std::nullopt;
    }
    if (n > 0) {
        error = Describe("entry " + name + " is larger than its header says");
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<BundleAsset> Bundle::Load(std::string_view assetName, std::string& error) const {
    const Entry* entry = Find(assetName);
    if (entry == nullptr) {
        error = Describe("has no asset " + std::string(assetName));
        return nullptr;
    }
    auto bytes = ReadFile(entry->file, error);
    if (!bytes) {
        return nullptr;
    }
    return Decode(*entry, std::move(*bytes), error);
}

// Uses only its arguments and members that stay fixed once the bundle is open, so it takes no
// lock. Audio and plain text are passed on unchecked; JSON and scenes are checked for syntax only
// and kept as text.
std::shared_ptr<BundleAsset> Bundle::Decode(const Entry& entry, std::vector<uint8_t> bytes,
                                            std::string& error) const {
    auto asset = std::make_shared<BundleAsset>();
    asset->name = entry.name;
    asset->type = entry.type;
    switch (entry.type) {
        case BundleAssetType::AUDIO:
            asset->bytes = std::move(bytes);
            return asset;
        case BundleAssetType::TEXT:
            asset->text.assign(bytes.begin(), bytes.end());
            return asset;
        case BundleAssetType::JSON:
        case BundleAssetType::SCENE:
            asset->text.assign(bytes.begin(), bytes.end());
            if (!json::accept(asset->text)) {
                error = Describe("asset " + entry.name + " is not valid JSON");
                return nullptr;
            }
            return asset;
        case BundleAssetType::TEXTURE:
        case BundleAssetType::SPRITE:
            // Both image types go on to the shared decoding below the switch.
            break;
    }
    std::string reason;
    auto image = ImageDecoder::Decode(bytes, label_ + "/" + entry.file, reason, 4);
    if (!image) {
        error = Describe("asset " + entry.name + " does not decode: " + reason);
        return nullptr;
    }
    asset->texture = Texture::FromImage(std::move(*image), entry.name);
    if (!asset->texture) {
        error = Describe("asset " + entry.name + " does not make a texture");
        return nullptr;
    }
    const Texture& texture = *asset->texture;
    if (entry.type == BundleAssetType::SPRITE) {
        // The image's size is known only now, so this is where a missing rect becomes the full
        // image and where rects from the manifest are checked against it.
        PixelRect rect = entry.rect.value_or(PixelRect{0, 0, texture.width(), texture.height()});
        if (!Fits(rect, texture)) {
            error = Describe("asset " + entry.name + " has a rect outside its image");
            return nullptr;
        }
        asset->sprite = Sprite::Create(asset->texture, rect, entry.pivot, entry.name);
    }
    // Runs for textures and sprites alike. Sub-asset rects are measured on the whole image, not
    // within the sprite's own rect, and their sprites use the asset's texture instead of a copy.
    // One bad rect fails the whole asset.
    for (const auto& sub : entry.subAssets) {
        if (!Fits(sub.rect, texture)) {
            error = Describe("sub-asset " + sub.name + " of " + entry.name +
                             " has a rect outside its image");
            return nullptr;
        }
        asset->subAssets.push_back(Sprite::Create(asset->texture, sub.rect, sub.pivot, sub.name));
    }
    return asset;
}

void Bundle::LoadAsync(const std::string& assetName, Done done, bool first) {
    // The job holds a reference to the bundle and passes it on to the posted call, so the caller
    // may drop its own at once. It is mutable so that its captures can be moved on.
    auto job = [self = shared_from_this(), assetName, done = std::move(done)]() mutable {
        std::string error;
        auto asset = self->Load(assetName, error);
        MainThreadQueue::Post([self = std::move(self), assetName = std::move(assetName),
                               asset = std::move(asset), error = std::move(error),
                               done = std::move(done)] {
            // Done on the main thread because reported_ has no lock. It comes before the callback
            // and also happens when no callback was given.
            if (!asset) {
                self->ReportOnce(assetName, error);
            }
            if (done) {
                done(asset);
            }
        });
    };
    if (first) {
        WorkerPool::RunFirst(std::move(job));
    } else {
        WorkerPool::Run(std::move(job));
    }
}

void Bundle::LoadAllAsync(const std::vector<std::string>& assetNames, DoneAll done) {
    struct Gathering {
        std::map<std::string, std::shared_ptr<BundleAsset>> assets;
        size_t waiting = 0;
        DoneAll done;
    };
    // Shared by the callbacks of all the loads and freed with the last of them. LoadAsync delivers
    // on the main thread, so the map and the counter need no lock.
    auto gathering = std::make_shared<Gathering>();
    gathering->done = std::move(done);
    // Repeated names are loaded once, which keeps the counter right: a, b, a gives two loads and a
    // count of 2.
    std::set<std::string> unique(assetNames.begin(), assetNames.end());
    gathering->waiting = unique.size();
    if (unique.empty()) {
        // With nothing to load no callback would ever count down, so the empty answer is posted.
        // It goes through the queue, like the other results, instead of being called from here.
        MainThreadQueue::Post([gathering] {
            if (gathering->done) {
                gathering->done({});
            }
        });
        return;
    }
    for (const auto& name : unique) {
        LoadAsync(name, [gathering, name](std::shared_ptr<BundleAsset> asset) {
            gathering->assets[name] = std::move(asset);
            // The count was set before the first load started, so it reaches 0 only at the last
            // delivery, and the map is moved out just once. A failed load counts too, leaving null
            // under its name.
            if (--gathering->waiting == 0 && gathering->done) {
                gathering->done(std::move(gathering->assets));
            }
        });
    }
}

void Bundle::ReportOnce(const std::string& assetName, const std::string& error) {
    // The insert succeeds only for a name not seen before. A later failure of the same asset stays
    // silent even if its reason differs.
    if (reported_.insert(assetName).second) {
        Log::Error(error);
    }
}

// Uses label_ because name_ is still empty when opening or indexing fails. The reason continues
// the sentence: label ui.zip and reason "has no asset icon" give "Bundle ui.zip has no asset
// icon".
std::string Bundle::Describe(std::string_view reason) const {
    return "Bundle " + label_ + " " + std::string(reason);
}

}  // namespace engine
