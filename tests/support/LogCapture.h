#pragma once
// Records every log message while it is alive, and keeps the console quiet meanwhile, so a test
// can check what was logged without cluttering the output.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    LogCapture()
        : id_(engine::Log::AddListener(
              [this](const engine::LogMessage& message) { messages_.push_back(message); })) {
        engine::Log::SetConsole(false);
    }
    ~LogCapture() {
        engine::Log::RemoveListener(id_);
        engine::Log::SetConsole(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogMessage>& messages() const { return messages_; }

    bool Contains(engine::LogType type, std::string_view text) const {
        return Count(type, text) > 0;
    }
    // Messages of the type with exactly this text.
    size_t Count(engine::LogType type, std::string_view text) const {
        return static_cast<size_t>(std::count_if(
            messages_.begin(), messages_.end(),
            [&](const engine::LogMessage& m) { return m.type == type && m.text == text; }));
    }
    // Messages of the type whose text contains part.
    size_t CountContaining(engine::LogType type, std::string_view part) const {
        return static_cast<size_t>(
            std::count_if(messages_.begin(), messages_.end(), [&](const engine::LogMessage& m) {
                return m.type == type && m.text.find(part) != std::string::npos;
            }));
    }
    size_t Count(engine::LogType type) const {
        return static_cast<size_t>(
            std::count_if(messages_.begin(), messages_.end(),
                          [&](const engine::LogMessage& m) { return m.type == type; }));
    }
    void Clear() { messages_.clear(); }

private:
    std::vector<engine::LogMessage> messages_;
    int id_;
};
