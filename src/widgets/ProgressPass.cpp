/*
 * Runs a PassWork inside a progress dialog, one batch of steps for each timeout of a zero-interval
 * timer. start() shows the window as application-modal and starts the timer. Each batch runs
 * inside a store transaction over the tables the work writes. It calls step() until both batch
 * limits are met or the work stops, commits, and then redraws the bar. Cancel and the close box
 * only set a flag, which the next batch turns into a confirmCancel() question. finish() stops the
 * timer, records the end and emits finished(), which run() waits for in a local event loop.
 */
#include "widgets/ProgressPass.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "store/Transaction.h"

namespace agendix::widgets {

ProgressPass::ProgressPass(PassWork& work, PassSetup setup, QWidget* parent)
    : QDialog(parent), work_(work), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(setup_.title);
    workLine_ = new QLabel(setup_.work, this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    percent_ = new QLabel(QStringLiteral("0% Completed"), this);
    percent_->setObjectName(QStringLiteral("percent"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(workLine_);
    layout->addWidget(bar_);
    layout->addWidget(note_);
    layout->addWidget(percent_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    setMinimumWidth(320);
    connect(cancel_, &QPushButton::clicked, this, &ProgressPass::reject);

    // A zero interval fires whenever the event loop is idle, so batches follow each other with
    // input handled between them.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ProgressPass::runBatch);
}

ProgressPass::~ProgressPass() = default;

void ProgressPass::start() {
    running_ = true;
    cancelRequested_ = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    timer_.start();
}

ProgressPass::End ProgressPass::run() {
    QEventLoop loop;
    // Connected before start(), so the loop is ready to quit on whichever finished() ends the
    // pass; end_ holds that end when exec returns.
    connect(this, &ProgressPass::finished, &loop, &QEventLoop::quit);
    start();
    if (running_) {
        loop.exec();
    }
    return end_;
}

QString ProgressPass::percentText() const {
    return percent_->text();
}

void ProgressPass::reject() {
    // Seen before the next batch; a batch under way is never cut in two.
    if (running_) {
        cancelRequested_ = true;
    }
}

void ProgressPass::runBatch() {
    if (!running_) {
        return;
    }
    if (cancelRequested_) {
        // Cleared before asking, so a press while the question is open sets it again and the next
        // batch asks once more. The timer is stopped so that no batch runs during the question.
        cancelRequested_ = false;
        timer_.stop();
        const bool stop = work_.confirmCancel();
        if (stop) {
            finish(End::Cancelled);
            return;
        }
        timer_.start();
        return;
    }

    store::Transaction transaction;
    const std::vector<store::StoredTable*> tables = work_.writtenTables();
    if (!tables.empty()) {
        if (store::StoreError error = transaction.begin(tables); !error.ok()) {
            work_.writeFailed(error);
            finish(End::Failed);
            return;
        }
    }
    ++batches_;
    QElapsedTimer clock;
    clock.start();
    PassWork::Step step = PassWork::Step::More;
    // The batch stops once at least leastPerBatch steps have run and batchTime has passed, or when
    // a step returns Done or Failed. With the defaults (1 step, 15 ms) and steps of 2 ms each, the
    // 8th step brings the clock to 16 ms and ends the batch.
    for (int handled = 0; step == PassWork::Step::More;) {
        step = work_.step();
        ++handled;
        if (handled >= setup_.leastPerBatch &&
            clock.elapsed() >= static_cast<qint64>(setup_.batchTime.count())) {
            break;
        }
    }
    // A failed step wrote nothing; what the batch did before it stays, as earlier batches do.
    if (store::StoreError error = transaction.commit(); !error.ok()) {
        work_.writeFailed(error);
        finish(End::Failed);
        return;
    }
    // Drawn after the commit, so the bar only counts work that has been written.
    showPercent();
    if (step == PassWork::Step::Done) {
        finish(End::Completed);
    } else if (step == PassWork::Step::Failed) {
        finish(End::Failed);
    }
}

void ProgressPass::showPercent() {
    note_->setText(work_.note());
    // A work that reports 130 shows 100, and one that reports -5 shows 0.
    const int percent = std::clamp(work_.percent(), 0, 100);
    if (percent == shownPercent_) {
        return;  // redrawn only when the whole percentage changes
    }
    shownPercent_ = percent;
    bar_->setValue(percent);
    // Field width 3 pads with spaces, so 5 becomes "  5% Completed".
    percent_->setText(QStringLiteral("%1% Completed").arg(percent, 3));
}

void ProgressPass::finish(End end) {
    timer_.stop();
    // With running_ false, a timeout still queued and a later reject() both do nothing.
    running_ = false;
    end_ = end;
    if (end == End::Completed) {
        percent_->setText(QStringLiteral("Process Completed"));
    }
    hide();
    emit finished(end);
}

}  // namespace agendix::widgets
