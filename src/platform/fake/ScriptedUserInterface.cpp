/*
 * Test double for the user interface. Messages and file dialogs are answered in order from queued
 * answers, and every request is recorded. A message with no queued answer returns its default
 * button, and a file dialog with no queued answer returns no file. The whileShown hook runs before
 * the answer is taken, so a test can act as another station while the message is "open".
 */
#include "platform/fake/ScriptedUserInterface.h"

namespace agendix::platform {

MessageButton ScriptedUserInterface::message(const MessageRequest& request) {
    shown_.push_back(request);
    if (whileShown) {
        whileShown(request);
    }
    if (answers_.empty()) {
        return request.defaultButton;
    }
    const MessageButton button = answers_.front();
    answers_.pop_front();
    return button;
}

std::optional<std::string> ScriptedUserInterface::chooseFile(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (files_.empty()) {
        return std::nullopt;
    }
    auto file = std::move(files_.front());
    files_.pop_front();
    return file;
}

void ScriptedUserInterface::halt(const std::string& message) {
    shown_.push_back(MessageRequest{message, "Halt", MessageIcon::Error, Ok, Ok});
    // An empty halt message is stored as " " so that halted() still reports true.
    haltMessage_ = message.empty() ? std::string(" ") : message;
}

}  // namespace agendix::platform
