// Reads localization tables, as added to the loaded ones and as replacing them, and looks texts
// up in the language they name.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "engine/platform/Localization.h"

namespace {

void Run(std::span<const uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const bool added = engine::Localization::LoadTables(text);
    const bool replaced = engine::Localization::ReplaceData(text);
    FuzzCheck::That(added == replaced, "adding and replacing disagree on whether tables parse");
    for (const char* language : {"en", "ru", "de"}) {
        engine::Localization::SetLanguage(language);
        (void)engine::Localization::Get("update");
        (void)engine::Localization::Get("");
    }
    (void)engine::Localization::ReplaceData("{}");
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("LocalizationFuzz", Run);

}  // namespace
