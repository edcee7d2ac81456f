#pragma once

namespace agendix::widgets {

// The frame's navigation buttons move the highlight of the active list window, or ask it for
// a new record.
enum class Navigation { FirstPage, PriorPage, PriorRecord, NextRecord, NextPage, LastPage, Insert };

// A window the frame's navigation buttons act on while it is the active window.
class ListNavigation {
  public:
    virtual ~ListNavigation() = default;
    virtual void navigate(Navigation navigation) = 0;
    // Whether the window can add a record now ("Insert a new Record").
    virtual bool canInsert() const = 0;
};

}  // namespace agendix::widgets
