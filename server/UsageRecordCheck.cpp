/*
 * Decides whether a parsed JSON list consists of records in the exact form of one usage command.
 * The list's type and length are tested first, then the command picks a predicate, which runs
 * until a record fails. The predicates test members and kinds before values, and they rely on that
 * order: reading a missing member of a const object is undefined. The id lists serve both the
 * predicates and the public queries.
 */
#include "server/UsageRecordCheck.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/assets/SafeName.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// INT32 and TIME also carry a range: a TIME runs from 1, so a zero time is refused.
enum class Kind { INT32, TIME, TEXT, TEXTS };

struct Member {
    const char* name;
    Kind kind;
};

// The game's records hold the time of the device in Unix milliseconds; up to the year 2100.
constexpr int64_t kLatestTime = 4102444800000;
// The game sends the session and the time, and at most one detail, with an analytics event.
constexpr size_t kMostEventParams = 8;
// Counted in bytes of UTF-8, so text outside ASCII reaches the limit with fewer characters.
constexpr size_t kLongestEventParam = 256;

// The numbers have gaps, such as 12 and 38, so a range test could not replace the list.
constexpr std::array kUserActions = {1,  2,  3,  9,  10, 11, 13, 14, 17, 18, 19,
                                     20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                     31, 32, 33, 34, 35, 36, 37, 39, 40, 43, 44};
// A numbering apart from the one above: 20 is a user action but not an event, 4 the reverse.
constexpr std::array kAnalyticsEvents = {2,  4,  5,  6,  10, 11, 13, 14, 15,
                                         16, 17, 18, 19, 21, 22, 28, 29, 30};

// Both bounds are inclusive, and high must not be negative, as it is cast to unsigned. A number
// written as 5.0 is a float and fails.
bool IsInteger(const Json& value, int64_t low, int64_t high) {
    if (value.is_number_unsigned()) {
        // The parser reads every non-negative integer as unsigned.
        const uint64_t number = value.get<uint64_t>();
        // Compared as unsigned, so a value beyond the int64_t range cannot wrap to a negative one.
        // A negative low is skipped: cast, -2147483648 would become 18446744071562067968 and 5
        // would fail.
        return number <= static_cast<uint64_t>(high) &&
               (low <= 0 || number >= static_cast<uint64_t>(low));
    }
    return value.is_number_integer() && value.get<int64_t>() >= low && value.get<int64_t>() <= high;
}

bool HasKind(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::INT32:
            return IsInteger(value, std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
        case Kind::TIME:
            return IsInteger(value, 1, kLatestTime);
        case Kind::TEXT:
            return value.is_string();
        // An empty array passes.
        case Kind::TEXTS:
            return value.is_array() && std::all_of(value.begin(), value.end(),
                                                   [](const Json& v) { return v.is_string(); });
    }
    return false;
}

// Exactly these members, each of its kind.
bool HasMembers(const Json& record, std::initializer_list<Member> members) {
    // Equal counts, with each listed name found below, leave no room for an extra member. This
    // needs the listed names to be distinct.
    if (!record.is_object() || record.size() != members.size()) {
        return false;
    }
    return std::all_of(members.begin(), members.end(), [&record](const Member& member) {
        const auto found = record.find(member.name);
        return found != record.end() && HasKind(*found, member.kind);
    });
}

// The id is compared at 64 bits, so 4294967297 does not pass as 1.
template <size_t N>
bool IsOneOf(int64_t id, const std::array<int, N>& ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The index of a book, or -1 for a book the configuration does not name; "" for a visit to a
// book, else a page id.
bool IsPageVisit(const Json& record) {
    if (!HasMembers(
            record,
            {{"category", Kind::INT32}, {"eventTime", Kind::TIME}, {"coloringName", Kind::TEXT}})) {
        return false;
    }
    // A reference without a copy; get_ref throws on another type, which the TEXT kind has ruled
    // out.
    const std::string& page = record["coloringName"].get_ref<const std::string&>();
    return record["category"].get<int64_t>() >= -1 &&
           (page.empty() || engine::SafeName::IsSafe(page));
}

bool IsUserActionRecord(const Json& record) {
    return HasMembers(record, {{"actionId", Kind::INT32}, {"eventTime", Kind::TIME}}) &&
           UsageRecordCheck::IsUserAction(record["actionId"].get<int64_t>());
}

// Sessions are sent once they have ended, so both times are there.
bool IsColoringSession(const Json& record) {
    return HasMembers(record, {{"startColoringTime", Kind::TIME}, {"endColoringTime", Kind::TIME}});
}

bool IsAnalyticsEventRecord(const Json& record) {
    if (!HasMembers(record, {{"amplitudeEventId", Kind::INT32}, {"eventParams", Kind::TEXTS}}) ||
        !UsageRecordCheck::IsAnalyticsEvent(record["amplitudeEventId"].get<int64_t>())) {
        return false;
    }
    const Json& params = record["eventParams"];
    // Eight parameters of 256 bytes pass; a ninth, or one of 257 bytes, refuses the record.
    return params.size() <= kMostEventParams &&
           std::all_of(params.begin(), params.end(), [](const Json& param) {
               return param.get_ref<const std::string&>().size() <= kLongestEventParam;
           });
}

}  // namespace

std::optional<std::string> UsageRecordCheck::Refusal(protocol::USAGE_COMMAND command,
                                                     const Json& records) const {
    if (!records.is_array()) {
        return "not an array of records";
    }
    // Bounds the loop below; a list of exactly mostRecords_ passes.
    if (records.size() > mostRecords_) {
        return "more than " + std::to_string(mostRecords_) + " records";
    }
    // Stays null for a command without a record kind. Such a list fails at its first record, while
    // an empty list passes for any command.
    bool (*isRecord)(const Json&) = nullptr;
    switch (command) {
        case protocol::USAGE_COMMAND::RECIEVE_NEW_STATISTICS:
            isRecord = IsPageVisit;
            break;
        case protocol::USAGE_COMMAND::RECEIVE_STAT_ACTIONS:
            isRecord = IsUserActionRecord;
            break;
        case protocol::USAGE_COMMAND::USER_COLORING_SESSION:
            isRecord = IsColoringSession;
            break;
        case protocol::USAGE_COMMAND::RECEIVE_AMPLITUDE_STAT_ACTIONS:
            isRecord = IsAnalyticsEventRecord;
            break;
        // Named although it has no records: with no default, compilers can warn when a new command
        // lacks a case.
        case protocol::USAGE_COMMAND::USAGE_RECEIVED:
            break;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (isRecord == nullptr || !isRecord(records[i])) {
            // The index counts from 0, and the text quotes nothing from the record, so no client
            // text reaches the log through it.
            return "record " + std::to_string(i) + " is not one the game writes";
        }
    }
    return std::nullopt;
}

bool UsageRecordCheck::IsUserAction(int64_t id) {
    return IsOneOf(id, kUserActions);
}

bool UsageRecordCheck::IsAnalyticsEvent(int64_t id) {
    return IsOneOf(id, kAnalyticsEvents);
}

}  // namespace server
