/*
 * Pairs a command family with a command number and converts the pair to and from JSON text.
 */
#include "game/net/ServerCommandView.h"

ServerCommandView::ServerCommandView(COMMAND_FAMILY commandFamily, int32_t command)
    : commandFamily(commandFamily), command(command) {}

ServerCommandView ServerCommandView::FromJson(std::string_view text) {
    return engine::JsonMapper::FromText<ServerCommandView>(text);
}

std::string ServerCommandView::ToJson() const {
    return JsonHelper::ToJson(*this);
}
