#pragma once
// The root object of the cached book configuration file.

#include <vector>

#include "engine/platform/JsonMapper.h"
#include "protocol/BookInfo.h"

namespace game {

struct BookInfoListWrapper {
    std::vector<protocol::BookInfo> list;
};

// A file without its list is as good as no file.
JSON_STRICT_RECORD(BookInfoListWrapper, list);

}  // namespace game
