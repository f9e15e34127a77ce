#pragma once
// Serves the content bundles the game downloads: GET /bundles/<platform>/<name> answers the file
// <content folder>/<platform>/<name>, and nothing outside that folder, whatever the path says.

#include <string>

#include "server/HttpRouter.h"

namespace server {

class BundleRoute {
public:
    static constexpr char kPrefix[] = "/bundles/";

    // 404 for every request when contentDir is empty, and for a file that is not there; 400
    // for a path that is not two safe names.
    static HttpRouter::Handler Make(std::string contentDir);
};

}  // namespace server
