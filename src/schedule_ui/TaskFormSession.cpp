/*
 * Keeps at most one task form open over a schedule list. run opens the form and disables the
 * list's window, and the form's end callback, ended, enables the window again and shows the saved
 * task or reloads the list. navigate ends the open form as OK does before reopening it on another
 * task. holdsClose keeps the list open while a form is up.
 */
#include "schedule_ui/TaskFormSession.h"

#include <QWidget>
#include <utility>

namespace agendix::schedule_ui {

TaskFormSession::~TaskFormSession() {
    if (open_ != nullptr) {
        // Abandoning clears the form's end callback, so it never calls ended on a session that is
        // being destroyed.
        std::exchange(open_, nullptr)->abandon();
    }
}

void TaskFormSession::run(store::Request request, const store::Schedule& task,
                          std::function<void()> after) {
    // A request while a form is already open is ignored.
    if (form_ == nullptr || open_ != nullptr) {
        return;
    }
    after_ = std::move(after);
    OpenTaskForm* opened = form_->open(
        request, task, &window_,
        [this](store::Response response, const store::Schedule& saved) { ended(response, saved); });
    // A form that ended inside open, such as a delete, has already called ended and returned
    // nullptr, so the window stays enabled.
    if (opened != nullptr) {
        open_ = opened;
        window_.setEnabled(false);
    }
}

void TaskFormSession::ended(store::Response response, const store::Schedule& task) {
    open_ = nullptr;
    window_.setEnabled(true);
    if (response == store::Response::Completed) {
        rows_.showRecord(task);  // a deleted task: the list stands on the one that followed it
        list_.showPage();
    } else {
        list_.reload();
    }
    // after_ is cleared before it runs, so it runs once even if it opens another form.
    if (auto after = std::exchange(after_, nullptr)) {
        after();
    }
}

bool TaskFormSession::navigate(widgets::Navigation navigation, const std::function<void()>& insert,
                               const std::function<void()>& edit) {
    if (open_ == nullptr) {
        return false;
    }
    // What was typed is kept: the form ends as OK does, or stays when OK refuses an entry.
    if (!open_->complete()) {
        return true;
    }
    if (navigation == widgets::Navigation::Insert) {
        insert();
    } else {
        list_.navigate(navigation);
        edit();
    }
    return true;
}

bool TaskFormSession::holdsClose() {
    if (open_ == nullptr) {
        return false;
    }
    open_->bringToFront();
    return true;
}

}  // namespace agendix::schedule_ui
