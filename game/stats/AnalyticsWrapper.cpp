/*
 * Takes a custom event and drops it, with no effect.
 */
#include "game/stats/AnalyticsWrapper.h"

void AnalyticsWrapper::CustomEvent(const std::string& /*key*/,
                                   const std::map<std::string, std::string>& /*data*/) {}
