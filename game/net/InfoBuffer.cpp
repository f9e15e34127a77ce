#include "game/net/InfoBuffer.h"

#include "game/net/BufferExtension.h"
#include "protocol/BookInfo.h"
#include "protocol/OneSignalSettingsView.h"
#include "protocol/PaletteDataView.h"
#include "protocol/PopupInfoView.h"

InfoBuffer::InfoBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<INFO_COMMAND::BOOK_INFO, BookInfo>(*this);
    BufferExtension::AddCommand<INFO_COMMAND::BOOKS_INFO, std::vector<BookInfo>>(*this);
    BufferExtension::AddCommand<INFO_COMMAND::BOOKS_NAMES, std::vector<std::string>>(*this);
    BufferExtension::AddCommand<INFO_COMMAND::PALETTE_DATA, PaletteDataView>(*this);
    BufferExtension::AddCommand<INFO_COMMAND::ONE_SIGNAL_SETTINGS, OneSignalSettingsView>(*this);
    BufferExtension::AddCommand<INFO_COMMAND::POPUP_INFO, std::vector<PopupInfoView>>(*this);
}

void InfoBuffer::GetBookInfo(const std::string& bookName) {
    BufferExtension::Send(commandF, INFO_COMMAND::BOOK_INFO, bookName);
}

void InfoBuffer::GetAllBooksInfo() {
    BufferExtension::Send(commandF, INFO_COMMAND::BOOKS_INFO);
}

void InfoBuffer::RequestBookNames() {
    BufferExtension::Send(commandF, INFO_COMMAND::BOOKS_NAMES);
}

void InfoBuffer::GetPaletteData() {
    BufferExtension::Send(commandF, INFO_COMMAND::PALETTE_DATA);
}

void InfoBuffer::GetOneSignalSettings() {
    BufferExtension::Send(commandF, INFO_COMMAND::ONE_SIGNAL_SETTINGS);
}

void InfoBuffer::GetPopupsInfos() {
    BufferExtension::Send(commandF, INFO_COMMAND::POPUP_INFO);
}
