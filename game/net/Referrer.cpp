#include "game/net/Referrer.h"

#include "engine/core/Log.h"

namespace game {

std::string Referrer::GetReferrerUrl() {
    // The error text stands in for a stack trace: a trace would carry this machine's paths,
    // which are the family's business, not the server's.
    std::string error = std::string("ClassNotFoundException: ") + kProviderClass + "." +
                        kProviderMethod + " is not available on this platform";
    engine::Log::Error(error);
    return error;
}

}  // namespace game
