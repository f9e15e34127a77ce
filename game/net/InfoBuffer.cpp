/*
 * Sends INFO requests and sets up how their replies are read. The constructor ties the commands to
 * the payload types expected back, and the static methods send the same command numbers through
 * BufferExtension under the family commandF. A request and its reply are matched by command alone,
 * so the two lists have to stay in step.
 */
#include "game/net/InfoBuffer.h"

#include "game/coloring/PaletteDataView.h"
#include "game/content/BookInfo.h"
#include "game/device/OneSignalSettingsView.h"
#include "game/net/BufferExtension.h"
#include "game/popups/PopupInfoView.h"

InfoBuffer::InfoBuffer() : AbstractBuffer(commandF) {
    BufferExtension::AddCommand<BookInfo>(*this, INFO_COMMAND::BOOK_INFO);
    BufferExtension::AddCommand<std::vector<BookInfo>>(*this, INFO_COMMAND::BOOKS_INFO);
    BufferExtension::AddCommand<std::vector<std::string>>(*this, INFO_COMMAND::BOOKS_NAMES);
    BufferExtension::AddCommand<PaletteDataView>(*this, INFO_COMMAND::PALETTE_DATA);
    BufferExtension::AddCommand<OneSignalSettingsView>(*this, INFO_COMMAND::ONE_SIGNAL_SETTINGS);
    BufferExtension::AddCommand<std::vector<PopupInfoView>>(*this, INFO_COMMAND::POPUP_INFO);
}

// The one request here with an argument; its reply is registered as a single BookInfo, whereas
// BOOKS_INFO is registered as a list.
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
