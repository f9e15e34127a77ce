#include "game/device/DebugLoggerScript.h"

#include <cstdio>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SafeFile.h"
#include "game/core/SecretMask.h"
#include "game/device/DebugPopup.h"
#include "game/popups/PopupManagerLight.h"

namespace game {

namespace {

constexpr const char* kNewSession = ">>>>>NEW SESSION<<<<<";

const char* TypeName(engine::LogType type) {
    switch (type) {
        case engine::LogType::ERROR:
            return "Error";
        case engine::LogType::ASSERT:
            return "Assert";
        case engine::LogType::WARNING:
            return "Warning";
        case engine::LogType::LOG:
            return "Log";
        case engine::LogType::EXCEPTION:
            return "Exception";
    }
    return "Log";
}

}  // namespace

void DebugLoggerScript::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    if (!isLoggerOn) {
        return;
    }
    filePath_ = engine::Paths::dataFolder() / kFileName;
    logListener_ = engine::Log::AddListener([this](const engine::LogMessage& message) {
        HandleLog(message.text, message.stackText, message.type);
    });
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The session's mark comes first, so that everything of this run follows it.
    WriteToFile(filePath_, kNewSession);
    engine::Log::Info(">>>PATH=" + filePath_.string());
}

void DebugLoggerScript::OnDestroy() {
    if (Instance != this) {
        return;
    }
    if (logListener_) {
        engine::Log::RemoveListener(logListener_);
        logListener_ = 0;
    }
    Instance = nullptr;
}

std::string DebugLoggerScript::Entry(const std::string& logString, const std::string& stackTrace,
                                     engine::LogType type) {
    const bool severe = type == engine::LogType::ERROR || type == engine::LogType::EXCEPTION;
    return (severe ? ">>>" : "") + std::string(TypeName(type)) + ": " + logString + "\n" +
           stackTrace;
}

void DebugLoggerScript::HandleLog(const std::string& logString, const std::string& stackTrace,
                                  engine::LogType type) {
    if (Instance != this || !isLoggerOn || writing_) {
        return;
    }
    WriteToFile(filePath_, Entry(logString, stackTrace, type));
}

void DebugLoggerScript::WriteToFile(const std::filesystem::path& path, const std::string& log) {
    if (writing_ || path.empty()) {
        return;
    }
    writing_ = true;
    std::string error;
    if (Append(path, "\n" + SecretMask::Mask(log) + "\n", error)) {
        writeFailed_ = false;
    } else if (!writeFailed_) {
        // Told once until a write succeeds again, not once a message.
        writeFailed_ = true;
        engine::Log::Error("The troubleshooting file cannot be written: " + error);
    }
    writing_ = false;
}

bool DebugLoggerScript::Append(const std::filesystem::path& path, std::string text,
                               std::string& error) {
    // One entry larger than the bound is cut to it, or it alone would grow the file past it.
    if (maxFileBytes > 0 && text.size() > maxFileBytes) {
        text.resize(static_cast<size_t>(maxFileBytes));
        text.back() = '\n';
    }
    if (!engine::SafeFile::MakeRoomForFile(path, error)) {
        return false;
    }
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0 && size + text.size() > maxFileBytes) {
        std::filesystem::path older = path;
        older.replace_filename(path.stem().string() + ".1" + path.extension().string());
        if (!engine::SafeFile::MakeRoomForFile(older, error)) {
            return false;
        }
        std::filesystem::rename(path, older, ec);
        if (ec) {
            error = "cannot move " + path.string() + " to " + older.string() + ": " + ec.message();
            return false;
        }
    }
    FILE* file = engine::SafeFile::Append(path, error);
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool DebugLoggerScript::ShowDebugPopupWithFileInfo() {
    if (!isLoggerOn || !PopupManagerLight::Instance) {
        return false;
    }
    engine::GameObject* popup =
        PopupManagerLight::Instance->ShowPopup(protocol::PopupType::DEBUG_POPUP);
    if (!popup) {
        return false;
    }
    // Shown again while up: one routine keeps its text.
    if (popupRoutine_) {
        StopRoutine(popupRoutine_);
    }
    popupRoutine_ = StartRoutine(KeepPopupText(engine::Ref<DebugLoggerScript>(this),
                                               engine::Ref<engine::GameObject>(popup)));
    return true;
}

engine::Routine DebugLoggerScript::KeepPopupText(engine::Ref<DebugLoggerScript> self,
                                                 engine::Ref<engine::GameObject> popup) {
    while (self && popup && popup->activeInHierarchy()) {
        if (DebugPopup* content = popup->GetComponentInChildren<DebugPopup>()) {
            content->SetText(kPopupTitle, self->filePath().string());
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
