/*
 * Declares the static senders for support requests and the buffer whose constructor registers the
 * incoming SUPPORT commands. The compId parameters say which complaint a request refers to.
 */
#pragma once
// The SUPPORT family: a parent's support requests and their conversations.

#include <cstdint>
#include <string>

#include "game/net/AbstractBuffer.h"

namespace game {

class SupportBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::SUPPORT;

    SupportBuffer();

    static void GetBugReport();
    static void GetComplaintDetail(int32_t compId);
    static void AddNewComplaint(const std::string& topic, const std::string& text);
    static void AddNewAnswer(int32_t compId, const std::string& text);
    static void CloseComplaint(int32_t compId);
    static void DeleteClosedComplaint(int32_t compId);
};

}  // namespace game
