/*
 * Lists the owner's saved clipboard entries in a paged browse list and acts on the current one; a
 * read-only dialog shows a single entry. The constructor builds the row source from two key orders
 * and two columns, wraps it in a BrowseList, and wires the buttons, the popup and the list's
 * delete and edit signals to the same handlers. Every handler starts from current() and returns
 * when no row is selected. Table changes are followed by a reload or an in-place refresh, then
 * updateButtons.
 */
#include "shell/BrowseClipboard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "shell/ClipboardRules.h"
#include "store/DataDictionary.h"
#include "store/Picture.h"
#include "widgets/WindowPosition.h"

namespace agendix::shell {

namespace {

using store::Clipboard;

// Above every text a key can hold: the end of a range on a text field.
constexpr const char* kTextEnd = "\xF4\x8F\xBF\xBF";

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// Strips only trailing spaces, tabs and line breaks; leading whitespace and inner text are kept.
std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.pop_back();
    }
    return text;
}

QIcon keepIcon() {
    // Drawn once on first use and then shared: a transparent 16 by 16 pixmap with a green
    // check-mark stroke, shown for kept entries.
    static const QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

// owner points at the browser's owner_ member, so these lambdas must not outlive the
// BrowseClipboard that built them.
std::vector<widgets::BrowseOrder<Clipboard>> clipboardOrders(const std::string* owner) {
    widgets::BrowseOrder<Clipboard> byDate;
    byDate.tab = QStringLiteral("By Date");
    byDate.key = "KeyClipDate";
    // The bounds span every keep, date and time value, so the range holds all of the owner's
    // entries in both keep states.
    byDate.rangeBound = [owner](Clipboard& entry, bool end) {
        entry.User = *owner;
        entry.ClipKeep = end ? std::numeric_limits<std::uint8_t>::max() : 0;
        entry.ClipDate = end ? std::numeric_limits<std::int32_t>::max()
                             : std::numeric_limits<std::int32_t>::min();
        entry.ClipTime = end ? std::numeric_limits<std::int32_t>::max()
                             : std::numeric_limits<std::int32_t>::min();
    };
    // The owner must match exactly here, while the content order below compares
    // case-insensitively.
    byDate.inRange = [owner](const Clipboard& entry) { return entry.User == *owner; };
    byDate.number = [](const Clipboard& entry) {
        // Packs keep, date and time into one number for positioning. For example, keep 0, date
        // 75000 and time 4500000 give 750,004,500,000, and a kept entry (ClipKeep 1) adds
        // 1,000,000,000,000.
        return entry.ClipKeep * 1e12 + static_cast<double>(entry.ClipDate) * 1e7 + entry.ClipTime;
    };
    byDate.setNumber = [](Clipboard& entry, double value) {
        // Unpacks that number. Taking 1,750,004,500,000: it is at least 1e12, so keep becomes 1
        // and 750,004,500,000 remains; dividing by 1e7 gives date 75000, and the remainder
        // 4,500,000 is the time.
        entry.ClipKeep = value >= 1e12 ? 1 : 0;
        value -= entry.ClipKeep * 1e12;
        entry.ClipDate = static_cast<std::int32_t>(value / 1e7);
        entry.ClipTime = static_cast<std::int32_t>(value - entry.ClipDate * 1e7);
    };

    widgets::BrowseOrder<Clipboard> byContent;
    byContent.tab = QStringLiteral("By Content");
    byContent.key = "KeyClipHash";
    // The start bound is the empty hash key and the end bound is kTextEnd, both for the owner.
    byContent.rangeBound = [owner](Clipboard& entry, bool end) {
        entry.User = *owner;
        entry.ClipHashKey = end ? kTextEnd : "";
    };
    byContent.inRange = [owner](const Clipboard& entry) {
        return text(entry.User).compare(text(*owner), Qt::CaseInsensitive) == 0;
    };
    byContent.text = [](const Clipboard& entry) { return entry.ClipHashKey; };
    byContent.setText = [](Clipboard& entry, const std::string& value) {
        entry.ClipHashKey = value;
    };
    return {std::move(byDate), std::move(byContent)};
}

std::vector<widgets::BrowseColumn<Clipboard>> clipboardColumns() {
    widgets::BrowseColumn<Clipboard> keep;
    keep.title = QStringLiteral("Save");
    keep.width = 4;
    keep.icon = [](const Clipboard& entry) {
        return entry.ClipKeep != 0 ? QVariant(keepIcon()) : QVariant();
    };
    widgets::BrowseColumn<Clipboard> contents;
    contents.title = QStringLiteral("Contents");
    contents.width = 60;
    contents.text = [](const Clipboard& entry) {
        // Shows at most 255 characters and turns line feeds into spaces, so each entry stays on
        // one row.
        return text(entry.ClipContents).left(255).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    contents.colour = [](const Clipboard& entry) {
        // Entries that clipboardTextNamesTarget accepts are drawn in blue; the others keep the
        // default colour.
        return clipboardTextNamesTarget(entry.ClipContents) ? QVariant(QColor(0, 0, 192))
                                                            : QVariant();
    };
    return {std::move(keep), std::move(contents)};
}

}  // namespace

BrowseClipboard::~BrowseClipboard() {
    // The list reads its rows until it is gone; the rows go with the members, before the
    // children.
    delete list_;
}

BrowseClipboard::BrowseClipboard(ClipboardBrowserPorts ports, QWidget* parent)
    : QWidget(parent),
      ports_(std::move(ports)),
      use_(ports_.access.use(store::clipboardTable())),
      owner_(ports_.settings.values().ownerName) {
    setWindowTitle(QStringLiteral("Clipboard Saver"));
    rows_ = std::make_unique<widgets::PagedList<Clipboard>>(use_.table(), clipboardOrders(&owner_),
                                                            clipboardColumns());
    list_ = new widgets::BrowseList(*rows_, this);

    auto* buttons = new QHBoxLayout;
    for (const char* caption :
         {"&Copy to Clipboard", "&View", "&Delete", "&Toggle Save", "&Run", "Cl&ose"}) {
        auto* pushButton = new QPushButton(QString::fromLatin1(caption), this);
        buttons_.push_back(pushButton);
        // The stretch goes in just before Close, which pushes Close to the far end, away from the
        // action buttons.
        if (QString::fromLatin1(caption) == "Cl&ose") {
            buttons->addStretch();
        }
        buttons->addWidget(pushButton);
    }
    connect(button("&Copy to Clipboard"), &QPushButton::clicked, this,
            [this] { copyToClipboard(); });
    connect(button("&View"), &QPushButton::clicked, this, [this] { view(); });
    connect(button("&Delete"), &QPushButton::clicked, this, [this] { deleteEntry(); });
    connect(button("&Toggle Save"), &QPushButton::clicked, this, [this] { toggleSave(); });
    connect(button("&Run"), &QPushButton::clicked, this, [this] { run(); });
    connect(button("Cl&ose"), &QPushButton::clicked, this, [this] { closeWindow(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // The popup entry and the list's delete and edit requests all click the matching buttons, so
    // they obey those buttons' enabled state.
    list_->setPopupEntries({widgets::PopupEntry::forButton(button("&Delete"))});
    connect(list_, &widgets::BrowseList::deleteRequested, button("&Delete"), &QPushButton::click);
    connect(list_, &widgets::BrowseList::editRequested, button("&View"), &QPushButton::click);
    connect(list_, &widgets::BrowseList::currentMoved, this, [this] { updateButtons(); });

    list_->restoreLayout(ports_.settings.positionIni(), kSection);
    list_->reload();
    updateButtons();
}

// Looks up by the exact caption, ampersand included; a caption not made in the constructor gives
// null.
QPushButton* BrowseClipboard::button(const QString& caption) const {
    for (QPushButton* pushButton : buttons_) {
        if (pushButton->text() == caption) {
            return pushButton;
        }
    }
    return nullptr;
}

void BrowseClipboard::updateButtons() {
    // Close is never disabled; the other five buttons are enabled only while the list has rows.
    const bool any = !list_->empty();
    for (const char* caption : {"&Copy to Clipboard", "&View", "&Delete", "&Toggle Save", "&Run"}) {
        button(QString::fromLatin1(caption))->setEnabled(any);
    }
}

void BrowseClipboard::copyToClipboard() {
    if (const Clipboard* entry = current()) {
        // The text loses its trailing whitespace on the way back, so a trailing line break is not
        // pasted.
        ports_.clipboard.setText(trimRight(entry->ClipContents));
    }
}

void BrowseClipboard::view() {
    if (const Clipboard* entry = current()) {
        UpdateClipboard form(*entry, ports_.settings, this);
        form.exec();
    }
}

void BrowseClipboard::deleteEntry() {
    const Clipboard* entry = current();
    if (entry == nullptr) {
        return;
    }
    // Only kept entries ask first, with No as the default answer; other entries are deleted at
    // once.
    if (entry->ClipKeep != 0) {
        const platform::MessageButton answer = ports_.ui.message(platform::MessageRequest{
            "This clipboard record has a \"Save\" indicator.  Are you sure you want to delete it?",
            "Delete Record", platform::MessageIcon::Question, platform::Yes | platform::No,
            platform::No});
        if (answer != platform::Yes) {
            return;
        }
    }
    ports_.access.deleteRecord(store::clipboardTable(), *entry);
    list_->reload();
    updateButtons();
}

void BrowseClipboard::toggleSave() {
    const Clipboard* shown = current();
    if (shown == nullptr) {
        return;
    }
    store::Table<Clipboard> table(use_.table());
    Clipboard entry;
    // The record is read again by its stored position, so the put works on what is in the table
    // rather than on the page copy. If that read fails, the list is reloaded instead.
    if (!table.reget(shown->position, entry).ok()) {
        list_->reload();
        return;
    }
    // Any nonzero keep value becomes 0, and zero becomes 1.
    entry.ClipKeep = static_cast<std::uint8_t>(entry.ClipKeep != 0 ? 0 : 1);
    if (table.put(entry).ok()) {
        // On success only the changed row is refreshed and the page redrawn, keeping the current
        // place; a failed put reloads the list instead.
        rows_->showRecord(entry);
        list_->showPage();
    } else {
        list_->reload();
    }
    updateButtons();
}

void BrowseClipboard::run() {
    const Clipboard* entry = current();
    if (entry == nullptr) {
        return;
    }
    // Each target that runTargets finds in the text is launched in turn as its own command.
    for (const std::string& target : runTargets(entry->ClipContents)) {
        engine::LaunchRequest request;
        request.command = target;
        ports_.launcher.launch(request);
    }
}

void BrowseClipboard::closeWindow() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    sub != nullptr ? static_cast<void>(sub->close()) : static_cast<void>(close());
}

QWidget& BrowseClipboard::positioned() {
    // Position is saved and restored on the MDI frame when there is one, because that frame is
    // what moves on screen.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub != nullptr ? static_cast<QWidget&>(*sub) : *this;
}

// The place is restored at the first showing: only then is the window inside its MDI window,
// whose place is the one saved.
void BrowseClipboard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!positionRestored_) {
        positionRestored_ = true;
        widgets::restoreWindowPosition(positioned(), ports_.settings.positionIni(), kSection);
    }
}

void BrowseClipboard::closeEvent(QCloseEvent* event) {
    // Layout and position are saved on every close, and the close is always accepted.
    list_->saveLayout(ports_.settings.positionIni(), kSection);
    widgets::saveWindowPosition(positioned(), ports_.settings.positionIni(), kSection);
    event->accept();
}

UpdateClipboard::UpdateClipboard(const store::Clipboard& entry, store::Settings& settings,
                                 QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("Clipboard Record"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date:"),
                 new QLabel(text(settings_.formatDate(entry.ClipDate)), this));
    form->addRow(QStringLiteral("Time:"),
                 new QLabel(text(store::formatTime("t3", entry.ClipTime, {})), this));
    auto* keep = new QCheckBox(QStringLiteral("Save"), this);
    keep->setChecked(entry.ClipKeep != 0);
    keep->setEnabled(false);
    form->addRow(QString(), keep);
    auto* contents = new QPlainTextEdit(text(entry.ClipContents), this);
    contents->setObjectName(QStringLiteral("contents"));
    contents->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(contents, 1);
    layout->addWidget(buttons);
    // Each dialog opens where the last one was left; done() saves the place however the dialog
    // ends, whether by the Close button or by Escape.
    widgets::restoreWindowPosition(*this, settings_.positionIni(), kSection);
}

void UpdateClipboard::done(int result) {
    widgets::saveWindowPosition(*this, settings_.positionIni(), kSection);
    QDialog::done(result);
}

}  // namespace agendix::shell
