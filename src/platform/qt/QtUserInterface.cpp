/*
 * Shows the program's messages and file dialogs with Qt widgets and maps Qt's buttons back to the
 * program's button values. While a dialog is open, KeyboardReturns remembers which window was
 * active and hands the keyboard back to it afterwards. halt shows its message once, then ends the
 * event loop with exit code 1.
 */
#include "platform/qt/QtUserInterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace agendix::platform {
namespace {

QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        // None falls through to NoIcon, as any unlisted value would.
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    MessageButton ours;
    QMessageBox::StandardButton theirs;
};

// Qt buttons are added in this table's order, so the table decides their order in the box,
// whatever order the request's flags are given in.
constexpr ButtonPair kButtons[] = {
    {Ok, QMessageBox::Ok},         {Yes, QMessageBox::Yes},     {No, QMessageBox::No},
    {Cancel, QMessageBox::Cancel}, {Retry, QMessageBox::Retry}, {Ignore, QMessageBox::Ignore},
    {Abort, QMessageBox::Abort},
};

// The window the user was working in gets the keyboard back once a dialog closes; left to
// itself, the window system hands it to the dialog's parent, the frame behind that window. The
// dialog is not parented to that window, which may go away while the dialog is open.
class KeyboardReturns {
  public:
    // Captured before the dialog opens. QPointer becomes null if that window is deleted while the
    // dialog is open, so the destructor never touches a destroyed widget.
    KeyboardReturns() : active_(QApplication::activeWindow()) {}
    ~KeyboardReturns() {
        if (active_ != nullptr && active_->isVisible()) {
            active_->activateWindow();
        }
    }
    KeyboardReturns(const KeyboardReturns&) = delete;
    KeyboardReturns& operator=(const KeyboardReturns&) = delete;

  private:
    QPointer<QWidget> active_;
};

}  // namespace

MessageButton QtUserInterface::message(const MessageRequest& request) {
    // Declared before the box, so it is destroyed after the box: the dialog has already closed
    // when the keyboard is handed back.
    const KeyboardReturns keyboard;
    QMessageBox box(toQt(request.icon), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), QMessageBox::NoButton, parent_);
    for (const auto& pair : kButtons) {
        if ((request.buttons & pair.ours) != 0) {
            QAbstractButton* button = box.addButton(pair.theirs);
            if (pair.ours == request.defaultButton) {
                box.setDefaultButton(qobject_cast<QPushButton*>(button));
            }
            // Escape means Cancel when Cancel is offered; otherwise it means Ok when Ok is
            // offered.
            if (pair.ours == Cancel || (pair.ours == Ok && (request.buttons & Cancel) == 0)) {
                box.setEscapeButton(button);
            }
        }
    }
    // With standard buttons, exec() returns the StandardButton value of the button pressed. A
    // result that matches no pair gives the default button.
    const int pressed = box.exec();
    for (const auto& pair : kButtons) {
        if (pressed == pair.theirs) {
            return pair.ours;
        }
    }
    return request.defaultButton;
}

std::optional<std::string> QtUserInterface::chooseFile(const FileDialogRequest& request) {
    const KeyboardReturns keyboard;
    QStringList filters;
    for (const auto& [description, patterns] : request.filters) {
        // Each filter becomes Qt's "Description (patterns)" form, and the filters are joined with
        // ";;". For example, {"Text", "*.txt"} becomes "Text (*.txt)".
        filters << QString::fromStdString(description + " (" + patterns + ")");
    }
    const QString caption = QString::fromStdString(request.caption);
    const QString directory = QString::fromStdString(request.startDirectory);
    const QString filter = filters.join(QStringLiteral(";;"));
    const QString chosen = request.mode == FileDialogRequest::Mode::Open
                               ? QFileDialog::getOpenFileName(parent_, caption, directory, filter)
                               : QFileDialog::getSaveFileName(parent_, caption, directory, filter);
    // An empty name means the user cancelled.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.toStdString();
}

void QtUserInterface::halt(const std::string& message) {
    // Only the first halt shows its message; every call asks the loop to exit.
    if (!halted_) {
        halted_ = true;
        QMessageBox::critical(parent_, QCoreApplication::applicationName(),
                              QString::fromStdString(message));
    }
    // The event loop ends once the caller has unwound; windows then close in order.
    QCoreApplication::exit(1);
}

}  // namespace agendix::platform
