#pragma once
// Tells usage records as the game writes them from anything else: the members each kind has,
// and only values the game could have written, so that a forged message cannot fill the store
// with rows of defaults or of nonsense.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "protocol/CommandEnums.h"

namespace server {

class UsageRecordCheck {
public:
    explicit UsageRecordCheck(size_t mostRecords) : mostRecords_(mostRecords) {}

    // None when the records are an array of at most mostRecords records of the command's kind;
    // else why not, a fixed text.
    std::optional<std::string> Refusal(protocol::USAGE_COMMAND command,
                                       const nlohmann::ordered_json& records) const;

    // The protocol numbers the game reports user actions and analytics events with.
    static bool IsUserAction(int64_t id);
    static bool IsAnalyticsEvent(int64_t id);

private:
    const size_t mostRecords_;
};

}  // namespace server
