/*
 * Supplies the install id, the machine's model name, the platform and the version. The id comes
 * from the override if one is set, else from a cache tied to the data folder, else from the id
 * file in that folder, which is written with a new random id when it yields no valid one. mutex_
 * guards the override and the cache, while the model and platform are made once and then shared.
 */
#include "engine/platform/DeviceInfo.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ApplicationInfo.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SafeFile.h"

namespace engine {
namespace {

constexpr char kIdFile[] = "install_id";
constexpr size_t kIdLength = 32;
constexpr size_t kMaxIdFileBytes = 4096;
constexpr char kModelFile[] = "/sys/class/dmi/id/product_name";
constexpr size_t kMaxModelBytes = 256;

// Accepts exactly the form NewId makes, so a damaged file is told apart and its id replaced.
bool IsValidId(const std::string& text) {
    return text.size() == kIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewId() {
    std::random_device source;
    std::uniform_int_distribution<int> nibble(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    // 32 digits of four random bits each, 128 bits in all.
    std::string id(kIdLength, '0');
    for (char& c : id) {
        c = kHex[nibble(source)];
    }
    return id;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty when the id was kept; the reason otherwise.
std::string WriteId(const std::filesystem::path& folder, const std::string& id) {
    std::string error;
    return AtomicFile::Write((folder / kIdFile).string(), id, error) ? std::string() : error;
}

}  // namespace

std::string DeviceInfo::deviceUniqueIdentifier() {
    // Held through the file work as well, so that two first calls at once cannot make two
    // different ids.
    std::lock_guard lock(mutex_);
    if (!override_.empty()) {
        return override_;
    }
    const std::filesystem::path& folder = Paths::dataFolder();
    // Each data folder holds its own id, so a change of folder makes the cached one stale.
    if (!cachedId_ || cachedFolder_ != folder) {
        cachedId_ = LoadOrCreateId(folder);
        cachedFolder_ = folder;
    }
    return *cachedId_;
}

// An empty id lifts the override, and the id of the data folder applies again.
void DeviceInfo::SetDeviceIdOverride(std::string id) {
    std::lock_guard lock(mutex_);
    override_ = std::move(id);
}

// The next call without an override reads the file again; an override stays in force.
void DeviceInfo::ResetCache() {
    std::lock_guard lock(mutex_);
    cachedId_.reset();
    cachedFolder_.clear();
}

std::string DeviceInfo::LoadOrCreateId(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Warning("No data folder: the install id lasts for this run only.");
        return NewId();
    }
    // Read without following a link or waiting on a pipe in the file's place.
    std::vector<uint8_t> bytes;
    std::string ignored;
    if (SafeFile::ReadBytes(folder / kIdFile, kMaxIdFileBytes, bytes, ignored)) {
        std::string stored(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
        stored = Trim(stored);
        if (IsValidId(stored)) {
            return stored;
        }
    }
    // Reached when the file is missing, unreadable or invalid. If the write fails the new id is
    // still returned, and the caller's cache keeps it stable until the folder changes or the cache
    // is reset.
    std::string id = NewId();
    if (std::string failed = WriteId(folder, id); !failed.empty()) {
        Log::Warning("The install id lasts for this run only: " + failed + ".");
    }
    return id;
}

const std::string& DeviceInfo::deviceModel() {
    static const std::string model = ReadModel(kModelFile);
    return model;
}

std::string DeviceInfo::ReadModel(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, kMaxModelBytes> buffer{};
    // A file shorter than the buffer ends the read early, but gcount still gives the bytes read; a
    // missing file gives 0 and so the name PC.
    in.read(buffer.data(), buffer.size());
    std::string text(buffer.data(), static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    text = text.substr(0, text.find('\n'));
    // The name goes into the login as JSON text: anything but printable ASCII is dropped.
    std::erase_if(text, [](char c) { return c < 0x20 || c > 0x7e; });
    // Trimmed after the filter, since dropped characters can leave spaces at the ends.
    text = Trim(text);
    return text.empty() ? "PC" : text;
}

const std::string& DeviceInfo::platform() {
    static const std::string name = "Linux";
    return name;
}

const std::string& DeviceInfo::version() {
    return ApplicationInfo::version();
}

bool DeviceInfo::isDevelopmentBuild() {
    return ApplicationInfo::isDevelopmentBuild();
}

}  // namespace engine
