/*
 * Keeps typed settings in memory and saves them as one JSON file in the data folder. Lookups and
 * changes go through Loaded(), which reads the file on first use and again when the data folder is
 * a different one. Changes only set dirty_; they reach the disk through Save, which writes all
 * values, either directly or through the background writer. The worker is handed finished text and
 * reports back only through backgroundFailed_, so it never touches the values. Call Save before
 * changing the data folder or calling Reload, as both drop unsaved changes.
 */
#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/LatestTextWriter.h"
#include "engine/platform/Paths.h"
#include "engine/platform/TextFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Each value is stored as an object whose one member is named by its type, so that the type
// survives the file: the int 3 under "level" becomes {"level": {"i": 3}}. After a change of tag,
// values in existing files would be skipped at load.
constexpr char kIntTag[] = "i";
constexpr char kFloatTag[] = "f";
constexpr char kStringTag[] = "s";

// The file is replaced whole (AtomicFile), and the folder flushed after, for the rename itself
// is only durable then: a crash leaves either the old file or the new one. Empty when it worked;
// the reason otherwise.
std::string ReplaceAtomically(const std::filesystem::path& file, const std::string& text) {
    std::string error;
    if (!AtomicFile::Write(file.string(), text, error)) {
        return error;
    }
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

bool ParseInt(const json& value, int32_t& out) {
    // Non-negative integers parse as unsigned and also pass is_number_integer, so they are tested
    // first; read as int64_t, one above its range would turn negative. 2147483647 is taken,
    // 2147483648 refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        out = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

bool ParseFloat(const json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    const auto number = value.get<double>();
    // Converting a double beyond the float range is undefined.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

}  // namespace

void Preferences::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) {
    const Value* value = Find(key);
    // A value stored under another type counts as absent: after SetFloat, GetInt gives the
    // default, with no conversion.
    const auto* typed = value ? std::get_if<int32_t>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const Value* value = Find(key);
    const auto* typed = value ? std::get_if<float>(value) : nullptr;
    return typed ? *typed : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string value) {
    Put(key, std::move(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* value = Find(key);
    const auto* typed = value ? std::get_if<std::string>(value) : nullptr;
    return typed ? *typed : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    Values& values = Loaded();
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
        dirty_ = true;
    }
}

void Preferences::DeleteAll() {
    Values& values = Loaded();
    if (!values.empty()) {
        values.clear();
        dirty_ = true;
    }
}

LatestTextWriter& Preferences::BackgroundWriter() {
    // Built on first use. The callback runs on the worker, when Save may already have returned
    // true, so the flag is how the failure reaches a later Save.
    static LatestTextWriter writer(ReplaceAtomically, [](const std::string& failure) {
        Log::Error("Cannot save preferences (" + failure + "); they are kept in memory");
        backgroundFailed_ = true;
    });
    return writer;
}

void Preferences::WriteInBackground(bool background) {
    // Waits for the queued text; otherwise the worker could put it over a newer one that Save
    // wrote directly.
    if (background_ && !background) {
        Flush();
    }
    background_ = background;
}

void Preferences::Flush() {
    BackgroundWriter().Flush();
}

bool Preferences::Save() {
    const Values& values = Loaded();
    // Save clears dirty_ before a background write has finished, so the failure flag makes it
    // write again even without new changes; exchange reads and clears the flag in one step.
    if (!dirty_ && !backgroundFailed_.exchange(false)) {
        return true;
    }
    if (loadedFolder_.empty()) {
        Log::Error("Cannot save preferences: no data folder is set; they are kept in memory");
        return false;
    }
    json root = json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            root[key] = {{kIntTag, *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            root[key] = {{kFloatTag, *f}};
        } else {
            root[key] = {{kStringTag, std::get<std::string>(value)}};
        }
    }
    // Without the replace handler, dump throws on a string that is not valid UTF-8.
    std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (background_) {
        dirty_ = false;
        BackgroundWriter().Post(FilePath(), std::move(text));
        // True here means handed over, not written; Flush waits for the disk.
        return true;
    }
    const std::string failure = ReplaceAtomically(FilePath(), text);
    if (!failure.empty()) {
        Log::Error("Cannot save preferences (" + failure + "); they are kept in memory");
        return false;
    }
    dirty_ = false;
    return true;
}

void Preferences::Reload() {
    // A text still queued must be in the file before the next access reads it back.
    Flush();
    loaded_ = false;
    values_.clear();
    dirty_ = false;
}

std::filesystem::path Preferences::FilePath() {
    return Paths::dataFolder() / kFileName;
}

Preferences::Values& Preferences::Loaded() {
    if (!loaded_ || loadedFolder_ != Paths::dataFolder()) {
        Load();
    }
    return values_;
}

void Preferences::Load() {
    values_.clear();
    dirty_ = false;
    // Set before the file is read, so a missing or unreadable file gives empty preferences once
    // instead of being tried again on each access.
    loaded_ = true;
    loadedFolder_ = Paths::dataFolder();
    if (loadedFolder_.empty()) {
        return;
    }
    const std::filesystem::path file = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return;
    }
    std::string text;
    std::string error;
    if (!TextFile::Read(file, text, error)) {
        Log::Warning("Cannot read preferences from " + file.string() + " (" + error +
                     "); starting with empty preferences");
        return;
    }
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        // Moved aside because the next Save that writes would replace the file, and with it
        // whatever could still be recovered.
        std::filesystem::path kept = file;
        kept += kCorruptSuffix;
        std::filesystem::rename(file, kept, ec);
        Log::Warning("Preferences file " + file.string() + " is malformed; " +
                     (ec ? "it could not be moved aside (" + ec.message() + ")"
                         : "it is kept as " + kept.string()) +
                     " and the preferences start empty");
        return;
    }
    for (const auto& [key, member] : root.items()) {
        // A bad entry costs only itself, but the next file written will not hold it.
        if (!member.is_object() || member.size() != 1) {
            Log::Warning("Skipping malformed preference \"" + key + "\"");
            continue;
        }
        int32_t i = 0;
        float f = 0;
        if (member.contains(kIntTag) && ParseInt(member[kIntTag], i)) {
            values_.emplace(key, i);
        } else if (member.contains(kFloatTag) && ParseFloat(member[kFloatTag], f)) {
            values_.emplace(key, f);
        } else if (member.contains(kStringTag) && member[kStringTag].is_string()) {
            values_.emplace(key, member[kStringTag].get<std::string>());
        } else {
            Log::Warning("Skipping malformed preference \"" + key + "\"");
        }
    }
}

// The pointer leads into values_ and is good only until the entry is deleted or the values are
// reloaded, so the getters copy at once.
const Preferences::Value* Preferences::Find(std::string_view key) {
    Values& values = Loaded();
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void Preferences::Put(std::string_view key, Value value) {
    Values& values = Loaded();
    if (auto it = values.find(key); it != values.end()) {
        // The type may change here too: SetInt on a key that held a string leaves only the int.
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

}  // namespace engine
