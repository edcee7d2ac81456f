/*
 * Checks ProgressPass, which runs a PassWork in batches of steps, shows the percentage the work
 * reports, and asks the work to confirm a cancel between batches. CountingWork is a scripted
 * PassWork whose steps can click Cancel or fail. The store fixture opens a real clipboard table,
 * so each batch can be seen to run inside one transaction, counted through an SQLite commit hook.
 * The tests check batch counts, the percentage texts, a confirmed and a withdrawn cancel, and how
 * a failed step or a transaction that cannot begin ends the pass.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/ScriptedUserInterface.h"
#include "store/DataDictionary.h"
#include "store/Database.h"
#include "store/FileAccess.h"
#include "store/StandardWarnings.h"
#include "store/Table.h"
#include "support/TempDir.h"
#include "widgets/ProgressPass.h"

namespace agendix::widgets {
namespace {

using Step = PassWork::Step;
using End = ProgressPass::End;

// A pass of `total` steps whose percentage is the share done; each step may do more through
// `onStep` (given the number of the step, from 1).
class CountingWork : public PassWork {
  public:
    // total_ must be above zero, as percent() divides by it; done_ counts every step taken,
    // including one that ends the pass.
    explicit CountingWork(int total) : total_(total) {}

    Step step() override {
        ++done_;
        if (onStep) {
            // Any answer but More from onStep is passed on before the count check, so a failing
            // step still counts in done_ and percent().
            if (Step said = onStep(done_); said != Step::More) {
                return said;
            }
        }
        return done_ >= total_ ? Step::Done : Step::More;
    }
    int percent() const override { return done_ * 100 / total_; }
    bool confirmCancel() override {
        ++cancelQuestions;
        return answerCancel;
    }
    // The tables the pass writes to in a transaction per batch; empty unless a test sets them, so
    // the counting tests write nothing.
    std::vector<store::StoredTable*> writtenTables() override { return tables; }
    void writeFailed(const store::StoreError& error) override { failures.push_back(error); }

    int done() const { return done_; }

    std::function<Step(int)> onStep;
    std::vector<store::StoredTable*> tables;
    std::vector<store::StoreError> failures;
    int cancelQuestions = 0;
    bool answerCancel = true;

  private:
    int total_;
    int done_ = 0;
};

// Batches of exactly `count` steps: no time bound beyond the least count.
PassSetup batchesOf(int count) {
    // A time bound of zero makes each batch stop at exactly count steps, so batch edges are
    // predictable.
    return PassSetup{QStringLiteral("Processing Records"), QStringLiteral("Exporting Records"),
                     count, std::chrono::milliseconds(0)};
}

TEST(ProgressPassTest, ShowsEachBatchsWholePercentageThenProcessCompleted) {
    CountingWork work(10);
    ProgressPass pass(work, batchesOf(3));
    std::vector<QString> seen{pass.percentText()};
    // Ten steps in batches of three run as 1–3, 4–6, 7–9 and 10, so four batches. At steps 4, 7
    // and 10 the text shows 3, 6 and 9 of 10 done, that is 30, 60 and 90 percent.
    work.onStep = [&](int done) {
        if (done % 3 == 1) {
            seen.push_back(pass.percentText());  // what the batch before this one left
        }
        return Step::More;
    };
    EXPECT_EQ(pass.run(), End::Completed);
    seen.push_back(pass.percentText());
    EXPECT_EQ(seen,
              (std::vector<QString>{"0% Completed", "0% Completed", " 30% Completed",
                                    " 60% Completed", " 90% Completed", "Process Completed"}));
    EXPECT_EQ(pass.batchesRun(), 4);
    EXPECT_FALSE(pass.isVisible());
}

TEST(ProgressPassTest, ABatchRunsOnWhileItHasTimeLeft) {
    // With time to spare, one event handles far more than the least count.
    CountingWork work(2000);
    ProgressPass pass(work, PassSetup{{}, {}, 25, std::chrono::milliseconds(60'000)});
    EXPECT_EQ(pass.run(), End::Completed);
    EXPECT_EQ(pass.batchesRun(), 1);
    EXPECT_EQ(work.done(), 2000);
}

TEST(ProgressPassTest, CancelIsSeenBetweenBatchesAndMayBeTakenBack) {
    struct Case {
        const char* name;
        bool answer;
        End end;
        int done;
    };
    // Cancel is clicked at step 15 but only looked at when the batch of steps 11–20 ends. A
    // confirmed cancel leaves 20 steps done, a refused one lets all 100 run, and the question is
    // asked once either way.
    for (const Case& c :
         {Case{"confirmed: the batch ends, then the pass", true, End::Cancelled, 20},
          Case{"taken back: the pass goes on to the end", false, End::Completed, 100}}) {
        SCOPED_TRACE(c.name);
        CountingWork work(100);
        work.answerCancel = c.answer;
        ProgressPass pass(work, batchesOf(10));
        work.onStep = [&](int done) {
            if (done == 15) {
                pass.cancelButton()->click();
            }
            return Step::More;
        };
        EXPECT_EQ(pass.run(), c.end);
        EXPECT_EQ(work.done(), c.done);
        EXPECT_EQ(work.cancelQuestions, 1);
    }
}

// A real data file: a pass that adds one clipboard entry per step.
class ProgressPassStoreTest : public ::testing::Test {
  protected:
    ProgressPassStoreTest() { EXPECT_TRUE(use_.ok()); }

    std::int64_t entries() {
        std::int64_t count = 0;
        EXPECT_TRUE(use_.table().count(count).ok());
        return count;
    }
    std::function<Step(int)> addEntry() {
        // Each step adds an entry keyed by its step number, so keys never repeat; a failed add
        // ends the pass as Failed.
        return [this](int done) {
            store::Clipboard entry;
            entry.ClipHashKey = "entry " + std::to_string(done);
            entry.ClipContents = entry.ClipHashKey;
            store::Table<store::Clipboard> table(use_.table());
            return table.add(entry).ok() ? Step::More : Step::Failed;
        };
    }

    // Members are built in declaration order, which this chain needs: the database lives in dir_,
    // the file access uses the database and warnings, and use_ opens the clipboard table through
    // it.
    agendix::testing::TempDir dir_;
    platform::ScriptedUserInterface ui_;
    store::Database database_{dir_.path()};
    store::StandardWarnings warnings_{ui_};
    store::FileAccess access_{database_, warnings_};
    store::FileAccess::Use use_{access_.use(store::clipboardTable())};
};

// SQLite commit hook: counts each commit through the int passed as its argument and returns 0, so
// every commit goes ahead.
int countCommit(void* commits) {
    ++*static_cast<int*>(commits);
    return 0;
}

TEST_F(ProgressPassStoreTest, EachBatchIsOneTransactionAndCancelKeepsTheBatchesDone) {
    CountingWork work(100);
    work.tables = {&use_.table()};
    ProgressPass pass(work, batchesOf(10));
    const auto add = addEntry();
    work.onStep = [&](int done) {
        EXPECT_TRUE(use_.table().file()->inTransaction()) << done;
        if (done == 25) {
            pass.cancelButton()->click();
        }
        return add(done);
    };
    int commits = 0;
    // The commits counted are the batches of steps 1–10, 11–20 and 21–30: the cancel clicked at
    // step 25 takes effect when its batch ends, and those 30 entries are kept. The hook is removed
    // before the counter goes out of scope.
    sqlite3_commit_hook(use_.table().file()->handle(), &countCommit, &commits);
    EXPECT_EQ(pass.run(), End::Cancelled);
    sqlite3_commit_hook(use_.table().file()->handle(), nullptr, nullptr);
    EXPECT_EQ(commits, 3);
    EXPECT_EQ(entries(), 30);
}

TEST_F(ProgressPassStoreTest, AFailedStepEndsThePassKeepingWhatWentBefore) {
    CountingWork work(100);
    work.tables = {&use_.table()};
    const auto add = addEntry();
    // Step 17 fails in the second batch, yet the entries of steps 11–16 stay, and the percentage
    // shows the 17 steps counted.
    work.onStep = [&](int done) { return done == 17 ? Step::Failed : add(done); };
    ProgressPass pass(work, batchesOf(10));
    EXPECT_EQ(pass.run(), End::Failed);
    EXPECT_EQ(entries(), 16);
    EXPECT_EQ(pass.percentText(), " 17% Completed");
}

TEST_F(ProgressPassStoreTest, ATransactionThatCannotBeginEndsThePassBeforeAnyStep) {
    CountingWork work(10);
    use_.release();  // the table is closed: nothing can be written
    work.tables = {&use_.table()};
    ProgressPass pass(work, batchesOf(5));
    // The transaction cannot begin, so no step runs, and the work hears of the NotOpen error once
    // through writeFailed.
    EXPECT_EQ(pass.run(), End::Failed);
    EXPECT_EQ(work.done(), 0);
    ASSERT_EQ(work.failures.size(), 1u);
    EXPECT_EQ(work.failures[0].kind, store::ErrorKind::NotOpen);
}

}  // namespace
}  // namespace agendix::widgets
