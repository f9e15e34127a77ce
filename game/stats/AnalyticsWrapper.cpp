/*
 * Accepts custom events and discards them, reading neither key nor data.
 */
#include "game/stats/AnalyticsWrapper.h"

namespace game {

void AnalyticsWrapper::CustomEvent(const std::string& /*key*/,
                                   const std::map<std::string, std::string>& /*data*/) {}

}  // namespace game
