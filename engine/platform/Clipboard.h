#pragma once
// The system clipboard's text. Without SDL video (tests, tools) a clipboard of the process's
// own stands in, so that copy and paste still meet.

#include <string>

namespace engine {

class Clipboard {
public:
    // Empty when the clipboard holds no text.
    static std::string Text();
    static void SetText(const std::string& text);

private:
    static inline std::string local_;
};

}  // namespace engine
