#pragma once
// The INFO family: book records, palette data, push settings and popup priorities.

#include <string>

#include "game/net/AbstractBuffer.h"

namespace game {

class InfoBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::INFO;

    InfoBuffer();

    static void GetBookInfo(const std::string& bookName);
    static void GetAllBooksInfo();
    static void RequestBookNames();
    static void GetPaletteData();
    static void GetOneSignalSettings();
    static void GetPopupsInfos();
};

}  // namespace game
