#pragma once
// Tells whether a generated file can be kept: rebuilding every voice-over and sound on each
// build would make an ordinary rebuild take many seconds.

#include <filesystem>
#include <vector>

namespace builder {

class OutputFreshness {
public:
    // True when output exists and is newer than every input; an input that cannot be read
    // counts as newer, so the output is made again.
    static bool IsUpToDate(const std::filesystem::path& output,
                           const std::vector<std::filesystem::path>& inputs);
};

}  // namespace builder
