/*
 * Shows a text file as a list of lines, loaded a step at a time. TextFileReader opens the file
 * with POSIX calls and reads fixed-size chunks. It decodes them as UTF-8 with a decoder that keeps
 * its state between chunks, then cuts the text into lines. TextViewer drives the reader from a
 * zero-interval timer behind a window-modal progress dialog, then hands the lines to a
 * QStringListModel shown in a list view. Show, focus and resize events post a queued load check,
 * which starts a load only when the file path differs from the one last loaded. Searching pairs
 * FindDialog with lineMatches and wraps at either end after asking. Printing paginates the lines
 * onto a paint device.
 */
#include "widgets/TextViewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>

#include "store/StoreError.h"
#include "widgets/WindowPosition.h"

namespace agendix::widgets {
namespace {

// Asks for the family with a typewriter hint. If the family is empty, or the font Qt resolves for
// it is not fixed-pitch (for example when the family is not installed), the system's fixed font is
// used instead.
QFont viewerFont(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (family.isEmpty() || !QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    return font;
}

// A letter, digit or underscore next to a hit means the hit is part of a longer word for a
// whole-word search.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

// --- TextFileReader ---

TextFileReader::~TextFileReader() {
    // step() closes the descriptor at the end of the file and sets it to -1, so only a reader
    // dropped mid-load or after open() still holds one here.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

TextFileReader::Opened TextFileReader::open() {
    // O_CLOEXEC keeps the descriptor from passing to programs started with exec.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        errorNumber_ = errno;
        return Opened::Failed;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        errorNumber_ = errno;
        return Opened::Failed;
    }
    // A directory can be opened read-only, so it is turned into EISDIR here and takes the caller's
    // error path.
    if (S_ISDIR(status.st_mode)) {
        errorNumber_ = EISDIR;
        return Opened::Failed;
    }
    // The size at opening is the base for percent(). A file that grows while being read is still
    // read to its end.
    size_ = static_cast<qint64>(status.st_size);
    return size_ == 0 ? Opened::Empty : Opened::Ok;
}

std::string TextFileReader::errorText() const {
    return std::strerror(errorNumber_);
}

int TextFileReader::percent() const {
    if (size_ <= 0) {
        return 100;
    }
    // Example: a size of 50000 with 20000 bytes read gives 40. A file that grew past its size at
    // opening is capped at 100.
    return static_cast<int>(std::min<qint64>(100, read_ * 100 / size_));
}

bool TextFileReader::step() {
    if (fd_ < 0) {
        return true;
    }
    // Left uninitialized: only the first n bytes read are ever decoded.
    QByteArray chunk(static_cast<qsizetype>(kBytesPerStep), Qt::Uninitialized);
    ssize_t n = 0;
    do {
        n = ::read(fd_, chunk.data(), static_cast<std::size_t>(chunk.size()));
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        read_ += n;
        // The decoder keeps a multibyte UTF-8 sequence that is split across two chunks and
        // completes it with the next chunk.
        const QString text =
            decoder_.decode(QByteArrayView(chunk.constData(), static_cast<qsizetype>(n)));
        take(text);
        return false;
    }
    // The end of the file, or a read error: what was read is kept.
    if (!pending_.isEmpty()) {
        endLine();
    }
    // A lone "\r" at the very end of the file is dropped.
    pendingReturn_ = false;
    ::close(fd_);
    fd_ = -1;
    return true;
}

// A "\r" is held back until the next character is seen, even across chunks, because pendingReturn_
// is a member. "a\r\nb" gives "a" and "b". "a\rb" keeps "a\rb" as one line. "a\r\r\nb" gives "a\r"
// and "b".
void TextFileReader::take(QStringView text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            pendingReturn_ = false;
            endLine();
        } else if (c == QLatin1Char('\r')) {
            if (pendingReturn_) {
                addCharacter(c);
            }
            pendingReturn_ = true;
        } else {
            if (pendingReturn_) {
                addCharacter(QLatin1Char('\r'));
                pendingReturn_ = false;
            }
            addCharacter(c);
        }
    }
}

void TextFileReader::addCharacter(QChar c) {
    // The cut comes at 255 UTF-16 units. It is not made before a low surrogate, so a surrogate
    // pair stays whole and such a line can reach 256. Example: a 300-character ASCII line becomes
    // lines of 255 and 45.
    if (pending_.size() >= kMaxLineLength && !c.isLowSurrogate()) {
        endLine();
    }
    pending_ += c;
}

void TextFileReader::endLine() {
    lines_.append(pending_);
    pending_.clear();
}

// --- searching ---

bool lineMatches(const QString& line, const SearchRequest& request) {
    // An empty search text matches no line.
    if (request.text.isEmpty()) {
        return false;
    }
    const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each next search starts one past the last hit, so overlapping hits are tried too. Example:
    // "ab" with wholeWord in "aab ab" fails at 1, because 'a' comes before it, then matches at 4.
    for (qsizetype at = line.indexOf(request.text, 0, cs); at >= 0;
         at = line.indexOf(request.text, at + 1, cs)) {
        if (!request.wholeWord) {
            return true;
        }
        const qsizetype end = at + request.text.size();
        const bool startsWord = at == 0 || !isWordCharacter(line[at - 1]);
        const bool endsWord = end >= line.size() || !isWordCharacter(line[end]);
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// --- FindDialog ---

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Find"));
    auto* layout = new QVBoxLayout(this);

    auto* textRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Find What:"), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("findWhat"));
    // The search text is limited to kMaxTextLength (20) characters.
    text_->setMaxLength(kMaxTextLength);
    label->setBuddy(text_);
    textRow->addWidget(label);
    textRow->addWidget(text_);
    layout->addLayout(textRow);

    wholeWord_ = new QCheckBox(QStringLiteral("Match &Whole Word Only"), this);
    wholeWord_->setObjectName(QStringLiteral("wholeWord"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &Case"), this);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    layout->addWidget(wholeWord_);
    layout->addWidget(matchCase_);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionRow = new QHBoxLayout(direction);
    up_ = new QRadioButton(QStringLiteral("Up"), direction);
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QRadioButton(QStringLiteral("Down"), direction);
    down_->setObjectName(QStringLiteral("down"));
    down_->setChecked(true);
    directionRow->addWidget(up_);
    directionRow->addWidget(down_);
    layout->addWidget(direction);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* findButton =
        buttons->addButton(QStringLiteral("Find"), QDialogButtonBox::AcceptRole);
    findButton->setObjectName(QStringLiteral("find"));
    findButton->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Only "Find" accepts, so exec() returns Accepted just for a search.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void FindDialog::setRequest(const SearchRequest& request) {
    text_->setText(request.text);
    wholeWord_->setChecked(request.wholeWord);
    matchCase_->setChecked(request.matchCase);
    (request.down ? down_ : up_)->setChecked(true);
}

SearchRequest FindDialog::request() const {
    return SearchRequest{text_->text(), wholeWord_->isChecked(), matchCase_->isChecked(),
                         down_->isChecked()};
}

// --- TextViewer ---

TextViewerSetup logViewerSetup(std::filesystem::path logFile, std::function<bool()> loggingOn) {
    // A new installation has no log until the first event: that is no error to report.
    auto missing = [loggingOn = std::move(loggingOn)] {
        QString text = QStringLiteral("No events have been logged yet.");
        // A null loggingOn adds nothing. The lambda is called each time the file is missing, so
        // the text follows the current setting.
        if (loggingOn && !loggingOn()) {
            text += QStringLiteral(
                "\n\nLogging is off: turn on \"Log events to ASCII text file\" in File \u203A "
                "Setup to keep a log of the programs run, messages shown and tasks skipped.");
        }
        return text;
    };
    // The fields in order are title, file, position section, font family, reportErrorCode and
    // missingFileText. The log viewer reports error codes and shows a notice for a missing file.
    // The key list below does neither.
    return TextViewerSetup{QStringLiteral("View Log"),
                           std::move(logFile),
                           "ViewLog",
                           QStringLiteral("Courier New"),
                           true,
                           std::move(missing)};
}

TextViewerSetup keyListViewerSetup(std::filesystem::path keyFile) {
    return TextViewerSetup{QStringLiteral("List of Key Abbreviations"),
                           std::move(keyFile),
                           "ViewScriptKeys",
                           QStringLiteral("Fixedsys"),
                           false,
                           {}};
}

TextViewer::TextViewer(TextViewerSetup setup, platform::UserInterface& ui,
                       store::IniFile positionFile, QWidget* parent)
    : QWidget(parent),
      setup_(std::move(setup)),
      ui_(ui),
      warnings_(ui),
      positionFile_(std::move(positionFile)) {
    setWindowTitle(setup_.title);
    setObjectName(QString::fromStdString(setup_.positionSection));

    auto* layout = new QVBoxLayout(this);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->hide();
    layout->addWidget(notice_);
    model_ = new QStringListModel(this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("lines"));
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFont(viewerFont(setup_.fontFamily));
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("&Print"), this);
    print_->setObjectName(QStringLiteral("print"));
    find_ = new QPushButton(QStringLiteral("&Find..."), this);
    find_->setObjectName(QStringLiteral("find"));
    findNext_ = new QPushButton(QStringLiteral("Find Next"), this);
    findNext_->setObjectName(QStringLiteral("findNext"));
    // Find Next stays disabled until find() has remembered a search.
    findNext_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    buttons->addWidget(print_);
    buttons->addWidget(find_);
    buttons->addWidget(findNext_);
    buttons->addStretch();
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(print_, &QPushButton::clicked, this, &TextViewer::print);
    connect(find_, &QPushButton::clicked, this, &TextViewer::showFindDialog);
    connect(findNext_, &QPushButton::clicked, this, &TextViewer::findNext);
    connect(close_, &QPushButton::clicked, this, &TextViewer::closeWindow);

    // One reader step runs for each idle turn of the event loop, so the viewer stays responsive
    // while loading.
    loadTimer_.setInterval(0);
    connect(&loadTimer_, &QTimer::timeout, this, &TextViewer::loadStep);

    // Runs the print dialog on each print. If the dialog is cancelled, the source returns null and
    // print() does nothing.
    printerSource_ = [this]() -> std::shared_ptr<QPrinter> {
        auto printer = std::make_shared<QPrinter>();
        QPrintDialog dialog(printer.get(), this);
        return dialog.exec() == QDialog::Accepted ? printer : nullptr;
    };
}

TextViewer::~TextViewer() = default;

// Inside the frame the viewer is an MDI child: its window frame goes with it, or an empty frame
// titled after the viewer would stay behind.
void TextViewer::closeWindow() {
    // The MDI child's frame is closed instead, which in turn closes the viewer inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

// The widget whose geometry is saved and restored: the MDI frame when there is one.
QWidget& TextViewer::positioned() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        return *sub;
    }
    return *this;
}

bool TextViewer::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn) {
        loadIfChanged();
    }
    return QWidget::event(event);
}

void TextViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restored only on the first show. Later shows keep wherever the user moved the window.
    if (!positionRestored_) {
        positionRestored_ = true;
        restoreWindowPosition(positioned(), positionFile_, setup_.positionSection);
    }
    loadIfChanged();
}

void TextViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes during construction, before the window is visible, start no load check.
    if (isVisible()) {
        loadIfChanged();
    }
}

void TextViewer::closeEvent(QCloseEvent* event) {
    // Stopping the timer and dropping the reader means no step runs after close and any partial
    // load is discarded.
    loadTimer_.stop();
    reader_.reset();
    if (progress_ != nullptr) {
        // Deleted through the event loop, since the close may come while the dialog is still
        // handling its own events.
        progress_->deleteLater();
        progress_ = nullptr;
    }
    // Saved on every close.
    saveWindowPosition(positioned(), positionFile_, setup_.positionSection);
    event->accept();
}

// The check runs from the event loop, so that its messages never appear inside a show or resize.
void TextViewer::loadIfChanged() {
    // Several events in the same event-loop turn post only one check.
    if (loadCheckPosted_) {
        return;
    }
    loadCheckPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            loadCheckPosted_ = false;
            // Only paths are compared: a file whose contents changed under the same path is not
            // read again.
            if (!isLoading() && loadedFile_ != setup_.file) {
                startLoad();
            }
        },
        Qt::QueuedConnection);
}

void TextViewer::startLoad() {
    // Remembered before anything is shown: a failed file is not tried again at every focus change.
    loadedFile_ = setup_.file;
    // The previous lines, search and notice are cleared before opening, so a failed open leaves an
    // empty list.
    lines_.clear();
    model_->setStringList({});
    lastSearch_.reset();
    findNext_->setEnabled(false);
    notice_->hide();
    list_->show();
    reader_ = std::make_unique<TextFileReader>(setup_.file);

    switch (reader_->open()) {
        case TextFileReader::Opened::Failed: {
            const int number = reader_->errorNumber();
            const std::string text = reader_->errorText();
            reader_.reset();
            // A missing file with missingFileText set is shown as a notice rather than reported as
            // an error.
            if (number == ENOENT && setup_.missingFileText) {
                notice_->setText(setup_.missingFileText());
                notice_->show();
                list_->hide();
                print_->setEnabled(false);
                find_->setEnabled(false);
                // Looked for again when the window next gains the focus: the file may exist then.
                loadedFile_.reset();
                emit loadFinished();
                return;
            }
            // Any other failure disables the list and Print, optionally shows the raw error number
            // and text, records the error, and then shows standard warning 26 with the file name.
            list_->setEnabled(false);
            print_->setEnabled(false);
            if (setup_.reportErrorCode) {
                ui_.message(platform::MessageRequest{
                    "Please note this errorcode:  " + std::to_string(number) + "; " + text,
                    setup_.title.toStdString(), platform::MessageIcon::Exclamation, platform::Ok,
                    platform::Ok});
            }
            warnings_.recordError(store::StoreError::fileSystem(number, fileName()));
            warnings_.show(26, fileName());
            emit loadFinished();
            return;
        }
        // An empty file shows warning 28 and leaves the list disabled.
        case TextFileReader::Opened::Empty:
            reader_.reset();
            list_->setEnabled(false);
            print_->setEnabled(false);
            warnings_.show(28, fileName());
            emit loadFinished();
            return;
        case TextFileReader::Opened::Ok:
            break;
    }

    progress_ = new QDialog(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setWindowTitle(QStringLiteral("Progress..."));
    // Window-modal: the viewer takes no input while the file is read.
    progress_->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(progress_);
    layout->addWidget(new QLabel(QStringLiteral("Reading File"), progress_));
    progressBar_ = new QProgressBar(progress_);
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    layout->addWidget(progressBar_);
    progressText_ = new QLabel(progress_);
    progressText_->setObjectName(QStringLiteral("percent"));
    layout->addWidget(progressText_);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), progress_);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &TextViewer::cancelRequested);
    // Closing the progress window is a Cancel too.
    connect(progress_, &QDialog::rejected, this, &TextViewer::cancelRequested);
    // Reset so that the first update always draws, starting from 0%.
    shownPercent_ = -1;
    updateProgress();
    progress_->show();
    loadTimer_.start();
}

void TextViewer::updateProgress() {
    // With no reader, the value is taken as 100.
    const int percent = reader_ ? reader_->percent() : 100;
    if (percent != shownPercent_ && progress_ != nullptr) {
        shownPercent_ = percent;
        progressBar_->setValue(percent);
        progressText_->setText(QString::number(percent) + QStringLiteral("% Completed"));
    }
}

void TextViewer::loadStep() {
    if (!reader_) {
        loadTimer_.stop();
        return;
    }
    // Each timer event reads one chunk of at most kBytesPerStep bytes.
    const bool done = reader_->step();
    updateProgress();
    if (done) {
        finishLoad();
    }
}

void TextViewer::cancelRequested() {
    // A late Cancel, after the load has already ended, does nothing.
    if (!reader_) {
        return;
    }
    loadTimer_.stop();
    // Rejecting the dialog hides it, so it is shown again for the question.
    if (progress_ != nullptr && !progress_->isVisible()) {
        progress_->show();  // a closed progress window comes back while the question is open
    }
    // Ok ends the load and keeps the lines read so far, showing a partial file. Any other answer
    // resumes reading.
    if (warnings_.show(27, fileName()) == platform::Ok) {
        finishLoad();
    } else {
        loadTimer_.start();
    }
}

void TextViewer::finishLoad() {
    loadTimer_.stop();
    if (reader_) {
        // The lines the reader holds are copied before it is destroyed.
        lines_ = reader_->lines();
        reader_.reset();
    }
    if (progress_ != nullptr) {
        progress_->hide();
        // finishLoad() can run from a click on the dialog's own Cancel, so the dialog is deleted
        // later rather than while it is still sending.
        progress_->deleteLater();
        progress_ = nullptr;
    }
    model_->setStringList(lines_);
    list_->setEnabled(true);
    find_->setEnabled(true);
    // Find is enabled even with no lines, but search() then returns false.
    print_->setEnabled(!lines_.isEmpty());
    emit loadFinished();
}

int TextViewer::currentLine() const {
    const QModelIndex index = list_->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TextViewer::setCurrentLine(int line) {
    // A line of -1 gives an invalid index, which clears the highlight.
    const QModelIndex index = model_->index(line, 0);
    list_->setCurrentIndex(index);
    list_->scrollTo(index);
}

bool TextViewer::find(const SearchRequest& request) {
    lastSearch_ = request;
    // Find Next is enabled even when this search finds nothing.
    findNext_->setEnabled(true);
    return search(request);
}

bool TextViewer::findNext() {
    return lastSearch_ ? search(*lastSearch_) : false;
}

bool TextViewer::search(const SearchRequest& request) {
    const int count = static_cast<int>(lines_.size());
    if (count == 0 || request.text.isEmpty()) {
        return false;
    }
    const int start = currentLine();
    const int step = request.down ? 1 : -1;
    bool wrapped = false;
    for (int line = start;;) {
        line += step;
        if (line < 0 || line >= count) {
            if (wrapped) {
                return false;  // every line has been looked at
            }
            // The question (warning 29) names the direction. Any answer but Yes ends the search.
            if (warnings_.show(29, request.down ? "Down" : "Up") != platform::Yes) {
                return false;
            }
            wrapped = true;
            line = request.down ? 0 : count - 1;
        }
        if (lineMatches(lines_[line], request)) {
            setCurrentLine(line);
            return true;
        }
        if (wrapped && line == start) {
            return false;
        }
    }
}

void TextViewer::showFindDialog() {
    FindDialog dialog(this);
    if (lastSearch_) {
        dialog.setRequest(*lastSearch_);
    }
    if (dialog.exec() == QDialog::Accepted) {
        find(dialog.request());
    }
}

void TextViewer::printTo(QPagedPaintDevice& device) const {
    QPainter painter(&device);
    if (!painter.isActive()) {
        return;
    }
    // The font is rebuilt for the device's resolution, so its point size keeps its printed size.
    const QFont font(list_->font(), &device);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = device.height();
    int y = 0;
    for (const QString& line : lines_) {
        // A new page starts when the next line would pass the page bottom. It never starts before
        // a page's first line (y > 0), so a line taller than the page is still drawn.
        if (y > 0 && y + lineHeight > pageHeight) {
            device.newPage();
            y = 0;
        }
        // drawText takes a baseline, so the ascent moves each line down inside its slot.
        painter.drawText(0, y + metrics.ascent(), line);
        y += lineHeight;
    }
}

void TextViewer::print() {
    if (lines_.isEmpty() || !printerSource_) {
        return;
    }
    const std::shared_ptr<QPrinter> printer = printerSource_();
    if (!printer) {
        return;
    }
    // A wait cursor covers the whole print and is restored once printTo() returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    printTo(*printer);
    QApplication::restoreOverrideCursor();
}

}  // namespace agendix::widgets
