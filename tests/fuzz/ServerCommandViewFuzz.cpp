// Reads received text as a command envelope. The quick reader for the common shape must agree
// with the general JSON reader, and an envelope read must write itself back to the same one.

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "engine/platform/JsonMapper.h"
#include "protocol/ServerCommandView.h"

namespace {

bool Same(const protocol::ServerCommandView& a, const protocol::ServerCommandView& b) {
    return a.commandFamily == b.commandFamily && a.command == b.command && a.data == b.data;
}

void Run(std::span<const uint8_t> input) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::optional<protocol::ServerCommandView> view;
    try {
        view = protocol::ServerCommandView::FromJson(text);
    } catch (const nlohmann::ordered_json::exception&) {
    }
    std::optional<protocol::ServerCommandView> general;
    try {
        general = engine::JsonMapper::FromText<protocol::ServerCommandView>(text);
    } catch (const nlohmann::ordered_json::exception&) {
    }
    FuzzCheck::That(view.has_value() == general.has_value(),
                    "the quick and the general reader disagree on whether it is an envelope");
    if (!view) {
        return;
    }
    FuzzCheck::That(Same(*view, *general), "the quick and the general reader read it apart");
    FuzzCheck::That(Same(protocol::ServerCommandView::FromJson(view->ToJson()), *view),
                    "the envelope does not read back as written");
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("ServerCommandViewFuzz", Run);

}  // namespace
