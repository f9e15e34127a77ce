/*
 * Compares modification times and answers false as soon as one is unreadable or not clearly older
 * than the output.
 */
#include "builder/extras/OutputFreshness.h"

#include <system_error>

namespace builder {

bool OutputFreshness::IsUpToDate(const std::filesystem::path& output,
                                 const std::vector<std::filesystem::path>& inputs) {
    std::error_code code;
    const auto outputTime = std::filesystem::last_write_time(output, code);
    // Covers an output that does not exist yet.
    if (code) {
        return false;
    }
    for (const auto& input : inputs) {
        const auto inputTime = std::filesystem::last_write_time(input, code);
        // Equal times count as stale, since a coarse file clock cannot tell which came first.
        if (code || inputTime >= outputTime) {
            return false;
        }
    }
    return true;
}

}  // namespace builder
