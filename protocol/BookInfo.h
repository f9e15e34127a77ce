#pragma once
// One book's configuration as the server sends it and the configuration file keeps it.

#include <string>
#include <vector>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct BookInfo {
    std::string bookName;
    // Bundle reference string of the book's content bundle; empty until an address arrives.
    std::string bundleURL;
    // Page identifiers in display order.
    std::vector<std::string> pages;
};

JSON_RECORD(BookInfo, bookName, bundleURL, pages);

}  // namespace protocol
