/*
 * Gives each QTabBar an accessibility interface whose children are one small interface per tab,
 * followed by the bar's own child widgets. Once installed, the factory hands Qt an
 * AccessibleTabBar for each tab bar. That interface makes AccessibleTab objects by index when
 * first asked for, registers them with Qt and deletes them when it goes. Each tab reads its name,
 * state, screen rectangle and press action from the live bar through a guarded pointer. A tab
 * whose bar is gone, or whose index is past the count, reports itself invalid. A change of the
 * current tab sends selection events for both the old and the new tab.
 */
#include "widgets/AccessibleTabBar.h"

#include <QAccessibleActionInterface>
#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <QWindow>

namespace agendix::widgets {
namespace {

// A caption without its mnemonic marks: "&Date" reads "Date", "Q&&A" reads "Q&A".
QString withoutMnemonic(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // A lone '&' at the very end is dropped, so "Save&" reads "Save".
            if (i + 1 >= caption.size()) {
                break;
            }
            // Skips the mark and keeps the character after it, which is why a doubled mark leaves
            // one '&'.
            ++i;
        }
        text.append(caption[i]);
    }
    return text;
}

// One tab of a bar. It has no object of its own: it knows the bar and its place in it.
class AccessibleTab final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    AccessibleTab(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered; every other interface type answers nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // The index is fixed when the tab is made, so this describes whatever tab stands at that index
    // now, and it turns invalid once the bar holds fewer tabs.
    bool isValid() const override { return !bar_.isNull() && index_ < bar_->count(); }
    // With no object, Qt cannot tie this interface's life to one; AccessibleTabBar deletes it in
    // its destructor.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return bar_.isNull() ? nullptr : bar_->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return bar_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The current tab counts as selected even while the focus is elsewhere, but as focused
        // only when the bar itself holds the keyboard focus.
        const bool current = index_ == bar_->currentIndex();
        state.selectable = true;
        state.selected = current;
        state.focusable = true;
        state.focused = current && bar_->hasFocus();
        // Disabled or hidden when either the whole bar or this single tab is.
        state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        switch (t) {
            case QAccessible::Name:
                return withoutMnemonic(bar_->tabText(index_));
            case QAccessible::Description:
                return bar_->tabToolTip(index_);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // tabRect is in the bar's own coordinates, while the accessibility interface expects
        // screen coordinates.
        const QRect place = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(place.topLeft()), place.size());
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Setting the index makes the bar emit currentChanged, and
        // AccessibleTabBar::currentChanged then announces the new selection.
        if (name == pressAction() && isValid() && bar_->isTabEnabled(index_)) {
            bar_->setCurrentIndex(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QTabBar> bar_;
    int index_;
};

QAccessibleInterface* tabBarFactory(const QString& className, QObject* object) {
    auto* bar = qobject_cast<QTabBar*>(object);
    // Only a QTabBar asked for under the class name "QTabBar" gets this interface; for anything
    // else Qt goes on to its other factories.
    if (bar == nullptr || className != QLatin1String("QTabBar")) {
        return nullptr;
    }
    return new AccessibleTabBar(bar);
}

}  // namespace

AccessibleTabBar::AccessibleTabBar(QTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList), current_(bar->currentIndex()) {
    // The selection moves: the tab that loses it and the one that gains it say so.
    connection_ = QObject::connect(bar, &QTabBar::currentChanged, bar,
                                   [this](int index) { currentChanged(index); });
}

AccessibleTabBar::~AccessibleTabBar() {
    // Disconnected first, because the lambda holds this and the bar can outlive its interface.
    QObject::disconnect(connection_);
    for (const QAccessible::Id id : tabs_) {
        if (id != 0) {
            // A slot still at 0 was never made; every other slot was registered by tab() and is
            // deleted here.
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

void AccessibleTabBar::install() {
    QAccessible::installFactory(tabBarFactory);
}

QTabBar* AccessibleTabBar::bar() const {
    return static_cast<QTabBar*>(widget());
}

QAccessibleInterface* AccessibleTabBar::tab(int index) const {
    if (index < 0 || index >= bar()->count()) {
        return nullptr;
    }
    // Grows with 0 slots meaning "not made yet": with 2 slots and index 4, the vector becomes 5
    // long and slots 2 to 4 stay 0 until they are asked for.
    if (tabs_.size() <= static_cast<std::size_t>(index)) {
        tabs_.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    QAccessible::Id& id = tabs_[static_cast<std::size_t>(index)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(new AccessibleTab(bar(), index));
    }
    return QAccessible::accessibleInterface(id);
}

QString AccessibleTabBar::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        text = QStringLiteral("Pages");
    }
    return text;
}

int AccessibleTabBar::childCount() const {
    // Tabs come first, then the bar's child widgets: 3 tabs and 2 scroll buttons give 5 children.
    return bar()->count() + QAccessibleWidget::childCount();
}

QAccessibleInterface* AccessibleTabBar::child(int index) const {
    const int tabs = bar()->count();
    if (index < tabs) {
        return tab(index);
    }
    // With 3 tabs, index 4 maps to widget child 1.
    return QAccessibleWidget::child(index - tabs);
}

int AccessibleTabBar::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) {
        return -1;
    }
    // Only tabs already made can match, so empty slots are skipped; slots past the current count
    // belong to tabs the bar no longer has.
    for (std::size_t i = 0; i < tabs_.size() && static_cast<int>(i) < bar()->count(); ++i) {
        if (tabs_[i] != 0 && QAccessible::accessibleInterface(tabs_[i]) == child) {
            return static_cast<int>(i);
        }
    }
    const int widget = QAccessibleWidget::indexOfChild(child);
    // A widget child's index is shifted past the tabs, matching the numbering in child().
    return widget < 0 ? -1 : bar()->count() + widget;
}

void AccessibleTabBar::currentChanged(int index) {
    QAccessible::State selection;
    selection.selected = true;
    // Both the tab that loses the selection and the one that gains it get an event; an old index
    // of -1 gives no interface and is skipped.
    for (const int changed : {current_, index}) {
        if (QAccessibleInterface* t = tab(changed)) {
            QAccessibleStateChangeEvent event(t, selection);
            QAccessible::updateAccessibility(&event);
        }
    }
    current_ = index;
}

}  // namespace agendix::widgets
