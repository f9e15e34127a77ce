/*
 * Keeps one set of texts already logged, shared by errors and warnings, so that a text written as
 * one is not written again as the other until Reset empties the set.
 */
#include "engine/anim/AnimatorLog.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::set<std::string>& Written() {
    static std::set<std::string> written;
    return written;
}

bool FirstTime(const std::string& text) {
    return Written().insert(text).second;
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

void AnimatorLog::Reset() {
    Written().clear();
}

}  // namespace engine
