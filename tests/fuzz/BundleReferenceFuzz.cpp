// Reads a bundle reference string; what it reads must write back to a text that reads the same.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "protocol/BundleReference.h"

namespace {

// Text that does not parse is a valid outcome and ends the run. For the rest, parsing, writing and
// parsing again must arrive at equal fields; a mismatch aborts through the shared check.
void Run(std::span<const uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const std::optional<protocol::BundleReference> reference =
        protocol::BundleReference::Parse(text);
    if (!reference) {
        return;
    }
    const std::optional<protocol::BundleReference> again =
        protocol::BundleReference::Parse(reference->ToString());
    FuzzCheck::That(again.has_value(), "a written reference does not read");
    // The fields are compared, not the texts, so an input may be spelled differently from what
    // ToString writes. The check above has already aborted if there is nothing to dereference.
    FuzzCheck::That(again->type == reference->type && again->base == reference->base &&
                        again->name == reference->name && again->version == reference->version &&
                        again->size == reference->size,
                    "a written reference reads as another");
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("BundleReferenceFuzz", Run);

}  // namespace
