/*
 * Routes each reminder the scheduler tick hands over to one form, checked in order: a queued
 * message box, the external message program, a modal window, or a usual reminder window. Every
 * window is made in open, which connects its closing and taskAdded signals here and keeps it in
 * windows_ as a QPointer, so a deleted window reads as null. windowClosing drops the entry and
 * lowers the count of usual windows, and the destructor closes and deletes whatever remains.
 */
#include "shell/ReminderWindows.h"

#include <algorithm>

#include "widgets/WindowPosition.h"

namespace agendix::shell {

ReminderWindows::ReminderWindows(ReminderServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

ReminderWindows::~ReminderWindows() {
    // Each window refers to the services held here, so none may outlive this object.
    const std::vector<QPointer<ReminderWindow>> windows = windows_;
    // Loops over a copy, because close emits closing, whose handler erases entries from windows_.
    for (const QPointer<ReminderWindow>& window : windows) {
        if (window) {
            window->close();
        }
    }
    for (const QPointer<ReminderWindow>& window : windows) {
        // A window already gone reads as null here, and deleting null does nothing.
        delete window.data();
    }
}

void ReminderWindows::showMessage(const engine::ReminderHandover& handover) {
    const std::string title = fixedCopy(handover.title, ReminderWindow::kTitleWidth);
    const std::string text = fixedCopy(handover.text, ReminderWindow::kTextWidth);
    services_.log("Message", title + " " + fixedCopy(handover.sound, ReminderWindow::kSoundWidth));

    const store::SettingValues& settings = services_.settings;
    if (settings.useWinMessage) {
        // Title and text are captured by value, since the box shows after showMessage has
        // returned.
        QMetaObject::invokeMethod(
            this,
            [this, title, text] {
                services_.ui.message(platform::MessageRequest{
                    text, title, platform::MessageIcon::Information, platform::Ok, platform::Ok});
            },
            Qt::QueuedConnection);
        return;
    }
    if (settings.useExternalMessage) {
        engine::LaunchRequest request;
        // The message is passed as one quoted argument, e.g. ZORev.EXE "Lunch".
        request.command = std::string(kExternalMessageProgram) + " \"" + text + "\"";
        services_.launcher.launch(request);
        return;
    }
    if (settings.useModalMessage) {
        open(ReminderKind::Modal, handover);
        return;
    }
    // Only this kind is counted; windowClosing lowers the count for the same kind.
    ReminderWindow* window = open(ReminderKind::Message, handover);
    ++openReminders_;
    // The saved position is restored before present, so present can pull a restored place back
    // onto the screen.
    widgets::restoreWindowPosition(*window, services_.positionFile,
                                   ReminderWindow::kPositionSection);
    present(*window);
}

// A reminder is there to be seen: wholly on the screen's free area (a place saved on a larger
// screen or beside a panel would hide part of it) and in front of the frame and other windows.
void ReminderWindows::present(ReminderWindow& window) {
    // WA_Moved is set only once a position was given explicitly; a window never placed is left
    // where the window manager puts it.
    if (window.testAttribute(Qt::WA_Moved)) {
        widgets::placeOnScreen(window);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void ReminderWindows::showMessageWithReplyPath(const engine::ReminderHandover& handover) {
    services_.log("Message", fixedCopy(handover.title, ReminderWindow::kTitleWidth) + " " +
                                 fixedCopy(handover.sound, ReminderWindow::kSoundWidth));
    open(ReminderKind::Reply, handover);
}

ReminderWindow* ReminderWindows::open(ReminderKind kind, const engine::ReminderHandover& handover) {
    auto* window = new ReminderWindow(kind, handover, services_);
    if (kind == ReminderKind::Reply) {
        window->setReplyAction(replyAction_);
    }
    connect(window, &ReminderWindow::closing, this, &ReminderWindows::windowClosing);
    connect(window, &ReminderWindow::taskAdded, this, [this] {
        if (scheduleChanged_) {
            scheduleChanged_();
        }
    });
    windows_.emplace_back(window);
    // Usual windows are shown by showMessage after their position is restored.
    if (kind != ReminderKind::Message) {
        present(*window);
    }
    return window;
}

void ReminderWindows::windowClosing(ReminderWindow* window) {
    if (window->kind() == ReminderKind::Message) {
        --openReminders_;
    }
    // Also sweeps out any entries whose window is already gone.
    std::erase_if(windows_, [window](const QPointer<ReminderWindow>& open) {
        return open.isNull() || open.data() == window;
    });
}

std::vector<ReminderWindow*> ReminderWindows::windows() const {
    std::vector<ReminderWindow*> open;
    for (const QPointer<ReminderWindow>& window : windows_) {
        if (window) {
            open.push_back(window.data());
        }
    }
    return open;
}

void ReminderWindows::setReplyAction(ReminderWindow::ReplyAction action) {
    // Kept for reply windows opened later, which open hands it to.
    replyAction_ = std::move(action);
    for (ReminderWindow* window : windows()) {
        if (window->kind() == ReminderKind::Reply) {
            window->setReplyAction(replyAction_);
        }
    }
}

}  // namespace agendix::shell
