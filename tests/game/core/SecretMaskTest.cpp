#include "game/core/SecretMask.h"

#include <gtest/gtest.h>

namespace game {

namespace {

TEST(SecretMask, TakesOutAddressCredentialsAndLoginValues) {
    struct Case {
        const char* text;
        const char* masked;
    };
    const Case cases[] = {
        {"http://user:pass@host/x", "http://***@host/x"},
        {"GET https://user@host:8080/a?b=c failed", "GET https://***@host:8080/a?b=c failed"},
        {"ws://a:b@one and ftp://c:d@two", "ws://***@one and ftp://***@two"},
        // An "@" inside the password is covered up to the host.
        {"http://u:p@ss@host/path@x", "http://***@host/path@x"},
        {"\"http://u:p@h\"", "\"http://***@h\""},
        {"http://host/path@x mail me@example.com", "http://host/path@x mail me@example.com"},
        {"no address: a@b", "no address: a@b"},
        {"://user:pass@host and 1://x@y", "://user:pass@host and 1://x@y"},
        {"svn+ssh://me@host", "svn+ssh://***@host"},
        {"http://@host", "http://***@host"},
        {"CONNECTION_EVENT_SEND_MESSAGE: LOGIN_COMMAND_LOGIN - [\"id\",\"id\",\"1.0\",null]",
         "CONNECTION_EVENT_SEND_MESSAGE: LOGIN_COMMAND_LOGIN - [\"***\",\"***\",\"1.0\",null]"},
        {"LOGIN_COMMAND_REGISTRATION - [\"id\",\"id\"]\nnext line",
         "LOGIN_COMMAND_REGISTRATION - [\"***\",\"***\"]\nnext line"},
        // Data that does not read as the login's values is left out whole.
        {"LOGIN_COMMAND_LOGIN - {\"password\":\"x\"", "LOGIN_COMMAND_LOGIN - ***"},
        {"LOGIN_COMMAND_LOGIN_FAIL", "LOGIN_COMMAND_LOGIN_FAIL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecretMask::Mask(c.text), c.masked) << c.text;
    }
}

}  // namespace

}  // namespace game
