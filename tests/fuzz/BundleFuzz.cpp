// Opens a downloaded bundle (a zip with a manifest) and loads every asset and sprite it lists,
// with limits small enough that a run stays fast yet still meets them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FuzzRegistry.h"
#include "engine/assets/Bundle.h"

namespace {

void Run(std::span<const uint8_t> input) {
    engine::BundleLimits limits;
    limits.maxEntries = 64;
    limits.maxEntryBytes = 1024 * 1024;
    limits.maxTotalBytes = 4 * 1024 * 1024;
    std::string error;
    const std::shared_ptr<engine::Bundle> bundle = engine::Bundle::OpenBytes(
        std::vector<uint8_t>(input.begin(), input.end()), "fuzz", error, limits);
    if (!bundle) {
        return;
    }
    for (const std::string& name : bundle->assetNames()) {
        (void)bundle->assetType(name);
        (void)bundle->subAssets(name);
        (void)bundle->Load(name, error);
    }
    (void)bundle->sceneNames();
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("BundleFuzz", Run);

}  // namespace
