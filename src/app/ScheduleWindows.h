#pragma once

#include "app/Program.h"
#include "schedule_ui/BrowseSchedule.h"

namespace agendix::app {

// The schedule list's ports on the running program: its tables, settings and clock, the tick's
// browser register and "Run Now", and "Quick Start".
schedule_ui::ScheduleBrowserPorts programPorts(const ProgramServices& services);

// Browse › "&View Schedule": a new schedule list in the frame, with the task form behind its
// commands.
schedule_ui::BrowseSchedule* openScheduleBrowser(const ProgramServices& services);

}  // namespace agendix::app
