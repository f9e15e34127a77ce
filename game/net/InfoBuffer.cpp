/*
 * Sends the requests of the INFO command family and registers how each answer is typed. The
 * constructor pairs each command with its payload, a single record or a list, and the static
 * methods send the matching request without waiting for a result.
 */
#include "game/net/InfoBuffer.h"

#include "game/net/BufferExtension.h"
#include "protocol/BookInfo.h"
#include "protocol/OneSignalSettingsView.h"
#include "protocol/PaletteDataView.h"
#include "protocol/PopupInfoView.h"

namespace game {

// BOOK_INFO answers with one record and BOOKS_INFO with a list of the same record, so the two are
// different payload types and cannot share a handler signature.
InfoBuffer::InfoBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<protocol::INFO_COMMAND::BOOK_INFO, protocol::BookInfo>(*this);
    BufferExtension::AddCommand<protocol::INFO_COMMAND::BOOKS_INFO,
                                std::vector<protocol::BookInfo>>(*this);
    BufferExtension::AddCommand<protocol::INFO_COMMAND::BOOKS_NAMES, std::vector<std::string>>(
        *this);
    BufferExtension::AddCommand<protocol::INFO_COMMAND::PALETTE_DATA, protocol::PaletteDataView>(
        *this);
    BufferExtension::AddCommand<protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS,
                                protocol::OneSignalSettingsView>(*this);
    BufferExtension::AddCommand<protocol::INFO_COMMAND::POPUP_INFO,
                                std::vector<protocol::PopupInfoView>>(*this);
}

void InfoBuffer::GetBookInfo(const std::string& bookName) {
    // The only request here with an argument; the name selects the book whose record is wanted.
    BufferExtension::Send(commandF, protocol::INFO_COMMAND::BOOK_INFO, bookName);
}

void InfoBuffer::GetAllBooksInfo() {
    BufferExtension::Send(commandF, protocol::INFO_COMMAND::BOOKS_INFO);
}

void InfoBuffer::RequestBookNames() {
    BufferExtension::Send(commandF, protocol::INFO_COMMAND::BOOKS_NAMES);
}

void InfoBuffer::GetPaletteData() {
    BufferExtension::Send(commandF, protocol::INFO_COMMAND::PALETTE_DATA);
}

void InfoBuffer::GetOneSignalSettings() {
    BufferExtension::Send(commandF, protocol::INFO_COMMAND::ONE_SIGNAL_SETTINGS);
}

void InfoBuffer::GetPopupsInfos() {
    BufferExtension::Send(commandF, protocol::INFO_COMMAND::POPUP_INFO);
}

}  // namespace game
