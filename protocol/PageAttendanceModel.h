#pragma once
// A visit to a book or a page, as stored locally and sent to the server.

#include <cstdint>
#include <string>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct PageAttendanceModel {
    // Index of the book key in the configuration's book names, -1 when absent.
    int32_t category = 0;
    // Unix milliseconds.
    int64_t eventTime = 0;
    // The page id, or "" for a visit to a book.
    std::string coloringName;
};

JSON_RECORD(PageAttendanceModel, category, eventTime, coloringName);

}  // namespace protocol
