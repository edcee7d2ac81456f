/*
 * Builds a schedule list window on the running program's services. programPorts turns the tick's
 * browser register, "Run Now" and "Quick Start" into callbacks that capture the tick, tables and
 * clock by reference; these live as long as Program, which lasts the whole run.
 * openScheduleBrowser adds a task form, which stays valid only while its browser lives, because
 * the browser owns it.
 */
#include "app/ScheduleWindows.h"

#include <QMdiArea>

#include "platform/qt/QtSound.h"
#include "schedule_ui/UpdateSchedule.h"
#include "shell/QuickStart.h"

namespace agendix::app {

namespace {

// The task form of one schedule list, with the player of its alarm "&Play" button. The list owns
// it.
class ProgramTaskForm final : public QObject {
  public:
    explicit ProgramTaskForm(const ProgramServices& services)
        : form_(schedule_ui::TaskFormPorts{services.access,
                                           services.settings,
                                           services.clock,
                                           services.ui,
                                           services.recurrence,
                                           sound_,
                                           {},
                                           {},
                                           {}}) {}
    schedule_ui::ScheduleTaskForm& form() { return form_; }

  private:
    // Declared before form_ so that it is already built when form_'s constructor receives it.
    platform::QtSound sound_;
    schedule_ui::ScheduleTaskForm form_;
};

}  // namespace

schedule_ui::ScheduleBrowserPorts programPorts(const ProgramServices& services) {
    schedule_ui::ScheduleBrowserPorts ports{services.access, services.settings, services.clock,
                                            services.ui};
    engine::SchedulerTick& tick = services.tick;
    // The tick hands back an id, which the list later gives to removeBrowser to unregister.
    ports.addBrowser = [&tick](std::function<void()> refresh) {
        return tick.addBrowser(std::move(refresh));
    };
    ports.removeBrowser = [&tick](int id) { tick.removeBrowser(id); };
    ports.runNow = [&tick](store::Schedule& task) { tick.runTaskNow(task); };
    ports.quickStart = [&access = services.access, &recurrence = services.recurrence,
                        &clock = services.clock,
                        &tick](const store::Schedule& task, QWidget* parent) {
        shell::QuickStart(access, recurrence, clock).quickStartTask(task, parent);
        tick.notifyBrowsers();  // every open list shows the copy, not only the one it came from
    };
    return ports;
}

schedule_ui::BrowseSchedule* openScheduleBrowser(const ProgramServices& services) {
    auto* taskForm = new ProgramTaskForm(services);
    schedule_ui::ScheduleBrowserPorts ports = programPorts(services);
    ports.form = &taskForm->form();
    // Captures the form by reference, so this callback is valid only while the form lives, which
    // is until the browser deletes it.
    ports.selectedDayChanged = [&form = taskForm->form()](std::int32_t day) {
        form.setPickedDay(day);
    };
    schedule_ui::BrowseSchedule* browser =
        schedule_ui::openScheduleBrowser(std::move(ports), *services.frame.mdiArea());
    // Parented only after the browser exists: from here on, closing the browser deletes the form
    // and its sound player.
    taskForm->setParent(browser);
    return browser;
}

}  // namespace agendix::app
