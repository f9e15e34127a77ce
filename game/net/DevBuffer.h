#pragma once
// The DEV family: the server's switches (localization, version check, update address,
// child-data popup, tutorial, helper).

#include "game/net/AbstractBuffer.h"

namespace game {

class DevBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::DEV;

    DevBuffer();

    static void AskLocalization();
    static void CheckClientVersion();
    static void GetPlatformUrlsForUpdate();
    static void GetShowChildDataPopupState();
    static void GetTutorialSettings();
    static void GetHelperShowingState();
};

}  // namespace game
