/*
 * Builds the pick dialog around a BrowseList over rows the dialog owns, and wires the choosing
 * button, the close button, the list's edit request and highlight changes. The place and column
 * layout are restored under the setup's section before the first reload, and saved again whenever
 * the dialog finishes. Choosing asks the subclass's takeHighlighted for the record as stored now:
 * on success the dialog is accepted, otherwise the list is read again.
 */
#include "widgets/Chooser.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/WindowPosition.h"

namespace agendix::widgets {

ChooserDialog::ChooserDialog(std::unique_ptr<PagedRows> rows, ChooserSetup setup,
                             store::IniFile positions, QWidget* parent)
    : QDialog(parent),
      rows_(std::move(rows)),
      setup_(std::move(setup)),
      positions_(std::move(positions)) {
    setWindowTitle(setup_.title);
    list_ = new BrowseList(*rows_, this);
    select_ = new QPushButton(setup_.selectCaption, this);
    select_->setDefault(true);
    auto* closeButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select_);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    // The popup offers the choosing button's own caption and enabled state, so the menu and the
    // button agree.
    list_->setPopupEntries({PopupEntry::forButton(select_)});
    connect(select_, &QPushButton::clicked, this, &ChooserDialog::chooseHighlighted);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Edit requests from the list go through the button, so they take the same path as a click.
    connect(list_, &BrowseList::editRequested, select_, &QPushButton::click);
    connect(list_, &BrowseList::currentMoved, this,
            [this] { select_->setEnabled(!list_->empty()); });

    resize(setup_.size);
    restoreWindowPosition(*this, positions_, setup_.section);
    list_->restoreLayout(positions_, setup_.section);
    list_->reload();
    list_->setFocus();
}

ChooserDialog::~ChooserDialog() {
    // The list reads its rows until it is gone; the rows go with the members, before the
    // children.
    delete list_;
}

void ChooserDialog::chooseHighlighted() {
    if (takeHighlighted()) {
        accept();
    } else {
        list_->reload();  // the record went away meanwhile: show what is there now
    }
}

void ChooserDialog::done(int result) {
    // done runs for accept and reject alike, so the layout and place are saved however the dialog
    // closes.
    list_->saveLayout(positions_, setup_.section);
    saveWindowPosition(*this, positions_, setup_.section);
    QDialog::done(result);
}

}  // namespace agendix::widgets
