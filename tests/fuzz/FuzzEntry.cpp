// The libFuzzer entry points of a fuzz program, which is built from exactly one target file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzRegistry.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected input is logged; printing them all would slow the run to a crawl.
    engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& targets = FuzzRegistry::Targets();
    if (targets.size() != 1) {
        std::fputs("a fuzz program must hold exactly one target\n", stderr);
        std::abort();
    }
    targets.begin()->second(std::span<const uint8_t>(data, size));
    return 0;
}
