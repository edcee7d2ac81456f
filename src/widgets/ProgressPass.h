#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <vector>

#include "store/StoreError.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace agendix::store {
class StoredTable;
}

namespace agendix::widgets {

// The work of one long pass (an import, an export, a send, a report, a tag scan), handed out one
// record or line at a time.
class PassWork {
  public:
    enum class Step {
        More,    // handled one; there may be more
        Done,    // nothing left: the pass completed
        Failed,  // this one failed and the pass ends; the work has told the user why
    };

    virtual ~PassWork() = default;

    // The tables the pass writes to. Each batch of steps runs in one transaction over them, so a
    // batch is written whole or not at all; none: no transaction.
    virtual std::vector<store::StoredTable*> writtenTables() { return {}; }
    // Handles the next record or line.
    virtual Step step() = 0;
    // The whole percentage done; shown capped to 0..100.
    virtual int percent() const = 0;
    // The line under the bar (for example "12 Found"); empty for none.
    virtual QString note() const { return {}; }
    // "Cancel" was pressed between batches: true stops the pass (a work may ask first).
    virtual bool confirmCancel() { return true; }
    // A batch's transaction could not begin or be committed: what it wrote is gone.
    virtual void writeFailed(const store::StoreError& error) { (void)error; }
};

struct PassSetup {
    QString title = QStringLiteral("Progress...");
    QString work;                             // the line naming the work, e.g. "Exporting Records"
    int leastPerBatch = 1;                    // a batch handles at least this many steps
    std::chrono::milliseconds batchTime{15};  // and goes on while it has taken less than this
};

// The progress window that a long pass runs in: its title, the work line, a bar, a note line, the
// percentage line ("0% Completed" ... "Process Completed") and "Cancel". The pass runs a batch on
// each event of a zero-interval timer, so the window stays responsive and the pass runs at full
// speed; "Cancel" is seen between batches, and what earlier batches wrote stays.
class ProgressPass final : public QDialog {
    Q_OBJECT

  public:
    enum class End { Completed, Cancelled, Failed };

    ProgressPass(PassWork& work, PassSetup setup, QWidget* parent = nullptr);
    ~ProgressPass() override;

    // Shows the window and runs the pass to its end inside it; the window is closed after.
    End run();
    // Shows the window and starts the pass; finished() tells the end.
    void start();

    QString percentText() const;
    QPushButton* cancelButton() const { return cancel_; }
    int batchesRun() const { return batches_; }

  signals:
    void finished(widgets::ProgressPass::End end);

  protected:
    void reject() override;  // the window's close box is "Cancel" too

  private:
    void runBatch();
    void showPercent();
    void finish(End end);

    PassWork& work_;
    PassSetup setup_;
    QLabel* workLine_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* percent_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer timer_;
    int shownPercent_ = -1;
    int batches_ = 0;
    bool cancelRequested_ = false;
    bool running_ = false;
    End end_ = End::Completed;
};

}  // namespace agendix::widgets
