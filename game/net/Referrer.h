#pragma once
// The install referrer the login reports. Desktop platforms have no install-referrer
// provider, so the query always takes its failure path.

#include <string>

namespace game {

class Referrer {
public:
    static constexpr const char* kProviderClass =
        "com.example.installreferrer.InstallReferrerProvider";
    static constexpr const char* kProviderMethod = "getInstallReferrer";

    // The referrer, or on failure the logged error text in its place.
    static std::string GetReferrerUrl();
};

}  // namespace game
