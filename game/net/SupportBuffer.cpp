/*
 * Sends support requests as SUPPORT family messages and registers the commands that come back. The
 * constructor ties each incoming command to its payload type, and the static senders use the same
 * command values for the outgoing direction. No sender waits for or returns a result; answers
 * arrive separately as incoming commands.
 */
#include "game/net/SupportBuffer.h"

#include "game/net/BufferExtension.h"
#include "protocol/BugReportView.h"
#include "protocol/ComplaintDetailView.h"
#include "protocol/ComplaintMessageView.h"

namespace game {

SupportBuffer::SupportBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<protocol::SUPPORT_COMMAND::GET_BUGREPORT, protocol::BugReportView>(
        *this);
    BufferExtension::AddCommand<protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL,
                                protocol::ComplaintDetailView>(*this);
    // Adding, closing and deleting a complaint are answered with a plain bool, whereas a new
    // answer comes back as a whole ComplaintMessageView.
    BufferExtension::AddBoolCommand<protocol::SUPPORT_COMMAND::ADD_NEW_COMPLAINT>(*this);
    BufferExtension::AddCommand<protocol::SUPPORT_COMMAND::ADD_NEW_ANSWER,
                                protocol::ComplaintMessageView>(*this);
    BufferExtension::AddBoolCommand<protocol::SUPPORT_COMMAND::CLOSE_COMPLAINT>(*this);
    BufferExtension::AddBoolCommand<protocol::SUPPORT_COMMAND::DELETE_COMPLAINT>(*this);
}

void SupportBuffer::GetBugReport() {
    BufferExtension::Send(commandF, protocol::SUPPORT_COMMAND::GET_BUGREPORT);
}

void SupportBuffer::GetComplaintDetail(int32_t compId) {
    BufferExtension::Send(commandF, protocol::SUPPORT_COMMAND::GET_COMPLAINT_DETAIL, compId);
}

void SupportBuffer::AddNewComplaint(const std::string& topic, const std::string& text) {
    BufferExtension::Send(commandF, protocol::SUPPORT_COMMAND::ADD_NEW_COMPLAINT, topic, text);
}

void SupportBuffer::AddNewAnswer(int32_t compId, const std::string& text) {
    BufferExtension::Send(commandF, protocol::SUPPORT_COMMAND::ADD_NEW_ANSWER, compId, text);
}

void SupportBuffer::CloseComplaint(int32_t compId) {
    BufferExtension::Send(commandF, protocol::SUPPORT_COMMAND::CLOSE_COMPLAINT, compId);
}

void SupportBuffer::DeleteClosedComplaint(int32_t compId) {
    // The id is sent as given; whether the complaint is already closed is not checked on this
    // side.
    BufferExtension::Send(commandF, protocol::SUPPORT_COMMAND::DELETE_COMPLAINT, compId);
}

}  // namespace game
