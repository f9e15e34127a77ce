#pragma once
// Answers LOGIN: a well-formed login of seven values is accepted and remembered on the link;
// anything else is refused with LOGIN_FAIL.

#include "server/CommandTable.h"

namespace server {

class LoginHandler {
public:
    static void Register(CommandTable& commands);
};

}  // namespace server
