#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <vector>

class QTabBar;

namespace agendix::widgets {

// A tab bar as the desktop's accessibility interface reads it: a page tab list whose tabs are
// named by their captions and say which of them is selected. Qt's own tab bar interface marks the
// current tab only as focused, so a screen reader cannot tell which page shows while the focus is
// elsewhere in the window. The bar's own widgets (its scroll buttons) follow the tabs.
class AccessibleTabBar final : public QAccessibleWidget {
  public:
    explicit AccessibleTabBar(QTabBar* bar);
    ~AccessibleTabBar() override;
    AccessibleTabBar(const AccessibleTabBar&) = delete;
    AccessibleTabBar& operator=(const AccessibleTabBar&) = delete;

    // From now on every tab bar the accessibility interface asks about gets this interface (Qt
    // asks the factory installed last first). Call once the application object exists.
    static void install();

    // The bar's accessible name, or "Pages" for a bar nobody named.
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

  private:
    QTabBar* bar() const;
    QAccessibleInterface* tab(int index) const;
    void currentChanged(int index);

    // The tabs' interfaces, made when first asked for and registered with Qt, which does not own
    // interfaces without an object of their own: they go with the bar's.
    mutable std::vector<QAccessible::Id> tabs_;
    int current_ = -1;
    QMetaObject::Connection connection_;
};

}  // namespace agendix::widgets
