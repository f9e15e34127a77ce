/*
 * Registers the SUPPORT commands with their payload kinds when constructed, and sends requests
 * through static methods that need no instance. Both sides use the same family and command
 * numbers, so a new command needs a matching entry in each. The senders return nothing and check
 * none of their arguments.
 */
#include "game/net/SupportBuffer.h"

#include "game/net/BufferExtension.h"
#include "game/support/BugReportView.h"
#include "game/support/ComplaintDetailView.h"
#include "game/support/ComplaintMessageView.h"

SupportBuffer::SupportBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<BugReportView>(*this, SUPPORT_COMMAND::GET_BUGREPORT);
    BufferExtension::AddCommand<ComplaintDetailView>(*this, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL);
    BufferExtension::AddBoolCommand(*this, SUPPORT_COMMAND::ADD_NEW_COMPLAINT);
    // The registered payload is a whole message view, although the request under the same command
    // carries only an id and a text.
    BufferExtension::AddCommand<ComplaintMessageView>(*this, SUPPORT_COMMAND::ADD_NEW_ANSWER);
    BufferExtension::AddBoolCommand(*this, SUPPORT_COMMAND::CLOSE_COMPLAINT);
    BufferExtension::AddBoolCommand(*this, SUPPORT_COMMAND::DELETE_COMPLAINT);
}

void SupportBuffer::GetBugReport() {
    BufferExtension::Send(commandF, SUPPORT_COMMAND::GET_BUGREPORT);
}

void SupportBuffer::GetComplaintDetail(int32_t compId) {
    BufferExtension::Send(commandF, SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, compId);
}

// Both arguments are strings, so swapping topic and text would still compile; they are passed on
// in this order.
void SupportBuffer::AddNewComplaint(const std::string& topic, const std::string& text) {
    BufferExtension::Send(commandF, SUPPORT_COMMAND::ADD_NEW_COMPLAINT, topic, text);
}

void SupportBuffer::AddNewAnswer(int32_t compId, const std::string& text) {
    BufferExtension::Send(commandF, SUPPORT_COMMAND::ADD_NEW_ANSWER, compId, text);
}

void SupportBuffer::CloseComplaint(int32_t compId) {
    BufferExtension::Send(commandF, SUPPORT_COMMAND::CLOSE_COMPLAINT, compId);
}

void SupportBuffer::DeleteClosedComplaint(int32_t compId) {
    BufferExtension::Send(commandF, SUPPORT_COMMAND::DELETE_COMPLAINT, compId);
}
