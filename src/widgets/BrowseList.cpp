/*
 * Shows a paged record list as a sort-order tab bar above a table view, with its own vertical
 * scroll bar beside the view. The view only ever shows the one page that PagedRows holds. Keys,
 * the wheel, clicks, the tabs and the scroll bar each move PagedRows first, then call showPage(),
 * which brings the tab, the model, the selected row and the scroll bar in line and emits
 * currentMoved. The page size follows the viewport's height unless a fixed size is set. Column
 * widths are saved in an IniFile and come back only while the file's recorded built-in layout
 * still matches the current columns.
 */
#include "widgets/BrowseList.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace agendix::widgets {

namespace {

// Key of the user's column layout in the IniFile section.
constexpr const char* kFormatKey = "SRCF?Browse:1";
// Key of the built-in layout that the saved one was made against; see restoreLayout().
constexpr const char* kOriginalFormatKey = "SRCFOriginal?Browse:1";
// The scroll bar runs from 0 to this value and shows where the current record lies, as
// PagedRows::thumbStep() reports it, not a row number.
constexpr int kThumbSteps = 100;
// Rows moved for each wheel event, whatever the size of its delta.
constexpr int kWheelRows = 3;

}  // namespace

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return rows_.columnTitle(section);
    }
    // The tooltip and the accessible text fall back to the title when the column has no tip.
    if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) {
        const QString tip = rows_.columnTip(section);
        return tip.isEmpty() ? rows_.columnTitle(section) : tip;
    }
    return {};
}

PopupEntry PopupEntry::forButton(QAbstractButton* button) {
    // The lambdas hold the plain button pointer, so the button must outlive the entry; whether it
    // is enabled is read afresh each time the menu is built.
    return {button->text(), [button] { return button->isEnabled(); },
            [button] { button->click(); }};
}

BrowseList::BrowseList(PagedRows& rows, QWidget* parent)
    : QWidget(parent), rows_(rows), model_(rows) {
    tabs_ = new QTabBar(this);
    tabs_->setAccessibleName(QStringLiteral("Sort Order"));
    for (int order = 0; order < rows_.orderCount(); ++order) {
        tabs_->addTab(rows_.orderTab(order));
    }
    // The tab bar shows only when there is more than one order, or when the single order has a
    // caption.
    tabs_->setVisible(rows_.orderCount() > 1 || !rows_.orderTab(0).isEmpty());

    view_ = new QTableView(this);
    view_->setAccessibleName(QStringLiteral("Records"));
    view_->setModel(&model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the window's buttons; the arrows move within it.
    view_->setTabKeyNavigation(false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The view never scrolls vertically on its own: the separate scroll bar stands in, since the
    // model holds only the current page.
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is fixed, because fitPageToView() divides the viewport height by it.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->setWordWrap(false);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setContextMenuPolicy(Qt::DefaultContextMenu);
    view_->installEventFilter(this);
    // The view gets keys and the context menu; the viewport gets double clicks, resizes and the
    // wheel.
    view_->viewport()->installEventFilter(this);
    // A column is as wide as its characters in this font, and never narrower than its title.
    const QFontMetrics metrics = view_->fontMetrics();
    const QFontMetrics headerMetrics = view_->horizontalHeader()->fontMetrics();
    const int charWidth = metrics.averageCharWidth();
    for (int column = 0; column < rows_.columnCount(); ++column) {
        const int text = std::max(rows_.columnWidth(column) * charWidth,
                                  headerMetrics.horizontalAdvance(rows_.columnTitle(column)));
        // For example, a 10-character column at an average width of 7 px gives 70 px; with a 90 px
        // title it takes 90, plus 16 for padding, so 106.
        view_->setColumnWidth(column, text + 16);
    }

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, kThumbSteps);
    // Page clicks on the bar arrive as page actions in scrollAction(), not as moves of 10 steps.
    scrollBar_->setPageStep(10);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(view_);
    body->addWidget(scrollBar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addLayout(body);

    connect(tabs_, &QTabBar::currentChanged, this, [this](int order) {
        // showPage() sets the tab to rows_.order(), which fires this again with an equal order;
        // the check stops that from reloading a second time.
        if (order >= 0 && order != rows_.order()) {
            rows_.setOrder(order);
            showPage();
        }
    });
    connect(view_, &QTableView::pressed, this, [this](const QModelIndex& index) {
        rows_.setCurrent(index.row());
        showPage();
    });
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &BrowseList::scrollAction);
}

void BrowseList::reload() {
    // The page size is fitted first so the reload reads as many rows as the view can show.
    fitPageToView();
    rows_.reload();
    showPage();
}

void BrowseList::navigate(Navigation navigation) {
    switch (navigation) {
        case Navigation::FirstPage:
            rows_.home();
            break;
        case Navigation::PriorPage:
            rows_.pageUp();
            break;
        case Navigation::PriorRecord:
            rows_.up();
            break;
        case Navigation::NextRecord:
            rows_.down();
            break;
        case Navigation::NextPage:
            rows_.pageDown();
            break;
        case Navigation::LastPage:
            rows_.end();
            break;
        case Navigation::Insert:
            emit insertRequested();
            // Insert moves nothing, so there is no page to show again.
            return;
    }
    showPage();
}

void BrowseList::showPage() {
    // Guards against nested calls while the widgets below are being updated and emit their own
    // signals.
    if (showing_) {
        return;
    }
    showing_ = true;
    if (tabs_->currentIndex() != rows_.order()) {
        tabs_->setCurrentIndex(rows_.order());
    }
    model_.pageChanged();
    if (rows_.current() >= 0) {
        view_->selectRow(rows_.current());
    }
    // The slider is left alone while the user drags it, so it does not jump under the mouse.
    if (!scrollBar_->isSliderDown()) {
        // Blocked so that setting the value reaches no listener.
        const QSignalBlocker blocker(scrollBar_);
        scrollBar_->setValue(rows_.thumbStep());
    }
    showing_ = false;
    // Emitted after the guard is cleared, so a listener may call showPage() again.
    emit currentMoved();
}

void BrowseList::setFixedPageSize(int rows) {
    fixedPageSize_ = rows;
    // A size of zero or less only clears the fixed size; the page keeps its current size until the
    // next fit follows the view's height.
    if (rows > 0) {
        rows_.setPageSize(rows);
    }
}

void BrowseList::fitPageToView() {
    if (fixedPageSize_ > 0) {
        rows_.setPageSize(fixedPageSize_);
        return;
    }
    const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
    const int height = view_->viewport()->height();
    // For example, a 200 px viewport with 20 px rows gives 10 rows; a viewport shorter than one
    // row still gives 1.
    rows_.setPageSize(std::max(1, height / rowHeight));
}

// The rows' area itself is watched, not this widget: a list laid out while hidden learns its
// height only when the view is shown, after this widget's own resize has passed.
void BrowseList::viewportResized() {
    const int before = rows_.pageSize();
    fitPageToView();
    // Reloads only when the row count actually changed, so a width-only resize reads nothing.
    if (rows_.pageSize() != before) {
        rows_.reload();
        showPage();
    }
}

void BrowseList::scrollAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            rows_.down();
            break;
        case QAbstractSlider::SliderSingleStepSub:
            rows_.up();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            rows_.pageDown();
            break;
        case QAbstractSlider::SliderPageStepSub:
            rows_.pageUp();
            break;
        case QAbstractSlider::SliderToMinimum:
            rows_.home();
            break;
        case QAbstractSlider::SliderToMaximum:
            rows_.end();
            break;
        case QAbstractSlider::SliderMove:
            // The dragged slider position, from 0 to kThumbSteps, is mapped to a place in the
            // records by PagedRows.
            rows_.thumbTo(scrollBar_->sliderPosition());
            break;
        default:
            // Any other action leaves the records and the bar as they are.
            return;
    }
    showPage();
    // The bar shows where the highlighted record lies, not where the action left the slider.
    if (action != QAbstractSlider::SliderMove) {
        scrollBar_->setSliderPosition(rows_.thumbStep());
    }
}

bool BrowseList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        // What handleKey() returns decides whether the view still sees the key.
        return handleKey(static_cast<QKeyEvent*>(event));
    }
    // A double click edits the row under the mouse. The view's own doubleClicked never comes:
    // the press already read the page again, so the second click finds another index.
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            rows_.setCurrent(index.row());
            showPage();
            emit editRequested();
        }
        // Every double click is consumed, including one with another button or one outside any
        // row.
        return true;
    }
    if (watched == view_->viewport() && event->type() == QEvent::Resize) {
        viewportResized();
        // Passed on so the view still lays itself out.
        return false;
    }
    if (watched == view_->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (int i = 0; i < kWheelRows; ++i) {
            delta < 0 ? rows_.down() : rows_.up();
        }
        showPage();
        // Consumed so the view does not scroll its content itself.
        return true;
    }
    if (watched == view_ && event->type() == QEvent::ContextMenu) {
        if (auto menu = buildPopup()) {
            QAction* chosen = menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            if (chosen != nullptr) {
                // The action's data is the entry's index in popup_, as set by buildPopup().
                const auto index = static_cast<std::size_t>(chosen->data().toInt());
                if (index < popup_.size() && popup_[index].run) {
                    popup_[index].run();
                }
            }
        }
        // Consumed even without a menu, so the view shows no menu of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool BrowseList::handleKey(QKeyEvent* event) {
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
        case Qt::Key_Down:
            rows_.down();
            break;
        case Qt::Key_Up:
            rows_.up();
            break;
        case Qt::Key_PageDown:
            rows_.pageDown();
            break;
        case Qt::Key_PageUp:
            rows_.pageUp();
            break;
        case Qt::Key_Home:
            rows_.home();
            break;
        case Qt::Key_End:
            rows_.end();
            break;
        case Qt::Key_Insert:
            emit insertRequested();
            return true;
        case Qt::Key_Delete:
            emit deleteRequested();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With or without Ctrl: the row is edited rather than the window's default button
            // pressed.
            if (!empty()) {
                emit editRequested();
            }
            return true;
        default: {
            const QString text = event->text();
            if (text.size() != 1 || !text.front().isPrint() || text.front().isSpace() || control) {
                // Anything not handled here, including Ctrl with a character, goes back to the
                // view's own handling.
                return false;
            }
            // A printable, non-space character jumps by way of PagedRows::locate().
            rows_.locate(text.front());
            break;
        }
    }
    showPage();
    return true;
}

std::unique_ptr<QMenu> BrowseList::buildPopup() {
    if (popup_.empty()) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>(this);
    for (std::size_t i = 0; i < popup_.size(); ++i) {
        const PopupEntry& entry = popup_[i];
        // An entry with an empty caption becomes a separator.
        if (entry.caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Captions are cut to 128 characters.
        QAction* action = menu->addAction(entry.caption.left(128));
        action->setData(static_cast<int>(i));
        // An entry without an enabled callback is always enabled.
        action->setEnabled(!entry.enabled || entry.enabled());
    }
    return menu;
}

QString BrowseList::builtInFormat() const {
    QStringList parts;
    for (int column = 0; column < rows_.columnCount(); ++column) {
        // Titles paired with their declared widths in characters, as in "Name:20|City:15", giving
        // the layout the columns have before any user change.
        parts << rows_.columnTitle(column) + ':' + QString::number(rows_.columnWidth(column));
    }
    return parts.join('|');
}

QString BrowseList::columnFormat() const {
    QStringList parts;
    for (int column = 0; column < rows_.columnCount(); ++column) {
        // Same form as builtInFormat(), but with the widths the view has now, in pixels.
        parts << rows_.columnTitle(column) + ':' + QString::number(view_->columnWidth(column));
    }
    return parts.join('|');
}

void BrowseList::applyColumnFormat(const QString& format) {
    const QStringList parts = format.split('|');
    // A layout is applied whole or not at all: any mismatch in count, title or width leaves every
    // column as it is.
    if (parts.size() != rows_.columnCount()) {
        return;
    }
    std::vector<int> widths;
    for (int column = 0; column < rows_.columnCount(); ++column) {
        const QString& part = parts[column];
        // The last colon is taken, so a title that holds a colon still splits correctly.
        const auto colon = part.lastIndexOf(':');
        bool ok = false;
        const int width = part.mid(colon + 1).toInt(&ok);
        if (colon < 0 || part.left(colon) != rows_.columnTitle(column) || !ok || width < 0) {
            return;  // not a layout of these columns
        }
        widths.push_back(width);
    }
    for (int column = 0; column < rows_.columnCount(); ++column) {
        view_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    }
}

void BrowseList::restoreLayout(const store::IniFile& file, std::string_view section) {
    const std::string builtIn = builtInFormat().toStdString();
    // When the recorded built-in layout is missing or differs, the columns have changed since the
    // layout was saved; the new built-in layout is recorded and the old widths are not applied.
    if (file.find(section, kOriginalFormatKey) != builtIn) {
        file.write(section, kOriginalFormatKey, builtIn);
        return;
    }
    if (const auto saved = file.find(section, kFormatKey)) {
        applyColumnFormat(QString::fromStdString(*saved));
    }
}

void BrowseList::saveLayout(const store::IniFile& file, std::string_view section) const {
    // Only the user's widths are written; the built-in layout is recorded by restoreLayout().
    file.write(section, kFormatKey, columnFormat().toStdString());
}

}  // namespace agendix::widgets
