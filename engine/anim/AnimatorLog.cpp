#include "engine/anim/AnimatorLog.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool FirstTime(const std::string& text) {
    static std::set<std::string> written;
    return written.insert(text).second;
}

}  // namespace

void AnimatorLog::ErrorOnce(const std::string& text) {
    if (FirstTime(text)) {
        Log::Error(text);
    }
}

void AnimatorLog::WarningOnce(const std::string& text) {
    if (FirstTime(text)) {
        Log::Warning(text);
    }
}

}  // namespace engine
