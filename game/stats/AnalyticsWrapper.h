#pragma once
// Where custom analytics events would go to a third-party analytics service; this game ships
// none, so the events end here.

#include <map>
#include <string>

namespace game {

class AnalyticsWrapper {
public:
    static void CustomEvent(const std::string& key, const std::map<std::string, std::string>& data);
};

}  // namespace game
