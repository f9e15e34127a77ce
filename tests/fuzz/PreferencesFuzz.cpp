// Reads a preferences file from the data folder, then saves it with one more value and reads
// it again: the saved file must read back with that value.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "support/TemporaryFolder.h"

namespace {

// The input becomes the preferences file in a temporary data folder and is loaded from there. One
// value is then set, saved and loaded again, and both that value and the presence of a key from
// the input are checked. The preferences and the data folder are process-wide state, which is why
// the run reloads explicitly and puts the earlier folder back.
void Run(std::span<const uint8_t> input) {
    // Static, so one folder serves all runs, each writing its own input first.
    static const TemporaryFolder folder("colorbook-fuzz");
    const std::filesystem::path previous = engine::Paths::dataFolder();
    std::string error;
    FuzzCheck::That(engine::Paths::SetDataFolder(folder.path(), error),
                    "the data folder cannot be set");
    folder.Write(std::string(engine::Preferences::kFileName),
                 std::string(reinterpret_cast<const char*>(input.data()), input.size()));
    engine::Preferences::Reload();
    // Noted before the save, for comparison with the reloaded file.
    const bool hadKey = engine::Preferences::HasKey("IsSoundOn");
    (void)engine::Preferences::GetFloat("volume");
    (void)engine::Preferences::GetString("tutorialColoringPageID");
    engine::Preferences::SetInt("fuzzSaved", 17);
    FuzzCheck::That(engine::Preferences::Save(), "the preferences do not save");
    engine::Preferences::Reload();
    FuzzCheck::That(engine::Preferences::GetInt("fuzzSaved") == 17,
                    "a saved value does not read back");
    FuzzCheck::That(engine::Preferences::HasKey("IsSoundOn") == hadKey,
                    "a value read from the file is lost by saving");
    engine::Preferences::Reload();
    // An empty path means there was no earlier folder to return to.
    if (!previous.empty()) {
        (void)engine::Paths::SetDataFolder(previous, error);
    }
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("PreferencesFuzz", Run);

}  // namespace
