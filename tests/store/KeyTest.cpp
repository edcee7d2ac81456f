/*
 * Tests how Table<T> reads and checks records along named keys over the SQLite-backed store of
 * StoreFixture. The cases cover unique keys that fold or keep letter case, records whose key parts
 * are all empty, the order of composite keys, paging and backward reading against one full forward
 * read, and positions set by key values and saved for later. Two tests watch the connection
 * through the SQLite trace hook and a second Database to check that each step of a walk runs in
 * its own short read transaction. Another checks that records read ahead never hide writes of the
 * same connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

#include "StoreFixture.h"
#include "store/StandardDate.h"
#include "store/Transaction.h"

namespace agendix::store {
namespace {

using KeyTest = StoreFixture;

TEST_F(KeyTest, UniqueDuplicateAndEmptyKeySemantics) {
    Table<Categories> categories(openTable(categoriesTable()));
    Table<WindowLookup> titles(openTable(windowLookupTable()));
    Table<Clipboard> clips(openTable(clipboardTable()));

    {
        // KeyCategory folds letter case, so "work" collides with "Work", and a lookup by "WORK"
        // returns the stored spelling.
        SCOPED_TRACE("a case-insensitive unique key rejects \"work\" beside \"Work\"");
        Categories work{"Work"};
        ASSERT_TRUE(categories.add(work).ok());
        Categories lower{"work"};
        EXPECT_TRUE(categories.add(lower).is(ErrorKind::DuplicateKey));
        Categories found{"WORK"};
        ASSERT_TRUE(categories.get("KeyCategory", found).ok());
        EXPECT_EQ(found.Category, "Work");
    }
    {
        // WindowLookup's key compares titles exactly, so only c, whose title matches a byte for
        // byte, is refused.
        SCOPED_TRACE("an exact unique key accepts titles that differ only in case");
        WindowLookup a{"Untitled - Notes", 1, 1};
        WindowLookup b{"untitled - notes", 1, 1};
        EXPECT_TRUE(titles.add(a).ok());
        EXPECT_TRUE(titles.add(b).ok());
        WindowLookup c{"Untitled - Notes", 2, 2};
        EXPECT_TRUE(titles.add(c).is(ErrorKind::DuplicateKey));
    }
    {
        SCOPED_TRACE("records whose key components are all empty never count as duplicates");
        Categories empty1{""}, empty2{""};
        EXPECT_TRUE(categories.add(empty1).ok());
        EXPECT_TRUE(categories.add(empty2).ok());
        // Both blank clips are accepted because a record whose key parts are all empty is not
        // entered in KeyClipHash.
        Clipboard blank1, blank2;  // blank owner and blank hash: left out of KeyClipHash
        blank1.ClipContents = "12345";
        blank2.ClipContents = "67890";
        EXPECT_TRUE(clips.add(blank1).ok());
        EXPECT_TRUE(clips.add(blank2).ok());
    }
    {
        SCOPED_TRACE("records with all-empty components are skipped when reading along the key");
        // After setKey(), next() reads from the first record of that key.
        categories.setKey("KeyCategory");
        std::vector<std::string> seen;
        Categories record;
        while (categories.next(record).ok()) {
            seen.push_back(record.Category);
        }
        // Only "Work": the two empty categories are not in the key, and "work" was refused
        // earlier.
        EXPECT_EQ(seen, std::vector<std::string>{"Work"});
        Categories empty{""};
        EXPECT_TRUE(categories.get("KeyCategory", empty).is(ErrorKind::RecordNotFound));
        std::int64_t count = 0;
        ASSERT_TRUE(categories.stored().count(count).ok());
        // Work plus the two empty categories make 3 rows, though the key shows only one.
        EXPECT_EQ(count, 3);  // they are in the table all the same
    }
    {
        SCOPED_TRACE("trailing blanks do not make a different key");
        Categories padded{"Work   "};
        // "Work   " matches "Work" because trailing blanks are ignored, so it is a duplicate.
        EXPECT_TRUE(categories.add(padded).is(ErrorKind::DuplicateKey));
    }
}

// Expected order 4, 3, 1, 2: enabled tasks come first by date then time (4 on April 30 at 7:00, 3
// the same day at 23:00, then 1 on May 1), and disabled task 2 follows them despite its earlier
// 2020 date; task 5 is not in the key.
TEST_F(KeyTest, FirstRecordOfDateEnabledIsTheEarliestEnabledTask) {
    Table<Schedule> schedule(openTable(scheduleTable()));
    struct Task {
        int id;
        std::uint8_t disabled;
        std::int32_t date, time;
    };
    const Task tasks[] = {
        {1, 0, makeDate(5, 1, 2026), makeTime(9, 0)},   {2, 1, makeDate(1, 1, 2020), makeTime(8, 0)},
        {3, 0, makeDate(4, 30, 2026), makeTime(23, 0)}, {4, 0, makeDate(4, 30, 2026), makeTime(7, 0)},
        {5, 0, 0, 0},  // no date, no time, enabled: not in the key at all
    };
    for (const auto& t : tasks) {
        Schedule task;
        task.ID = t.id;
        task.Disabled = t.disabled;
        task.Date = t.date;
        task.Time = t.time;
        ASSERT_TRUE(schedule.add(task).ok());
    }
    schedule.setKey("KeyDateEnabled");
    Schedule first;
    ASSERT_TRUE(schedule.next(first).ok());
    EXPECT_EQ(first.ID, 4);
    std::vector<int> order{first.ID};
    Schedule record;
    while (schedule.next(record).ok()) {
        order.push_back(record.ID);
    }
    EXPECT_EQ(order, (std::vector<int>{4, 3, 1, 2}));
}

// Reading along a key in pieces, forward and backward, must give exactly the order of one full
// ordered read, whatever the duplicates, empty keys and letter cases.
TEST_F(KeyTest, PagingForwardAndBackMatchesAFullOrderedRead) {
    Table<Schedule> schedule(openTable(scheduleTable()));
    // A fixed seed makes the 600 records the same on every run.
    std::mt19937 random(1959);
    // The values mix empties, case variants and a trailing blank, so folding, trimming and
    // empty-key skipping are all exercised.
    const char* categories[] = {"", "Work", "work", "WORK", "Home", "home ", "Zeta", "alpha"};
    const char* descriptions[] = {"", "a", "A", "b", "Backup", "backup", "c"};
    // stream() begins one write batch for the 600 adds, and flush() below ends it.
    ASSERT_TRUE(schedule.stored().stream().ok());
    for (int id = 1; id <= 600; ++id) {
        Schedule task;
        task.ID = id;
        task.Category = categories[random() % 8];
        task.Description = descriptions[random() % 7];
        // Dates and times take only a few values each, so the date keys hold many duplicates and
        // ties.
        task.Date = static_cast<std::int32_t>(random() % 4);
        task.Time = static_cast<std::int32_t>(random() % 3);
        task.Disabled = static_cast<std::uint8_t>(random() % 2);
        ASSERT_TRUE(schedule.add(task).ok());
    }
    ASSERT_TRUE(schedule.stored().flush().ok());

    for (const char* key : {"KeyCategory", "KeyCategoryDate", "KeyDateEnabled", "KeyTaskName", "KeyID"}) {
        SCOPED_TRACE(key);
        std::vector<int> oneByOne;
        schedule.setKey(key);
        Schedule record;
        while (schedule.next(record).ok()) {
            oneByOne.push_back(record.ID);
        }
        ASSERT_FALSE(oneByOne.empty());

        std::vector<int> paged;
        schedule.setKey(key);
        for (;;) {
            std::vector<Schedule> page;
            // A page size of 7 does not divide the record count evenly, so the last page is short;
            // an empty page marks the end.
            ASSERT_TRUE(schedule.nextPage(7, page).ok());
            if (page.empty()) {
                break;
            }
            for (const auto& task : page) {
                paged.push_back(task.ID);
            }
        }
        EXPECT_EQ(paged, oneByOne);

        std::vector<int> backward;
        schedule.setKey(key);
        while (schedule.previous(record).ok()) {
            backward.push_back(record.ID);
        }
        // Read backward from the end and then reversed, the records must come in the forward
        // order.
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, oneByOne);

        // Turning round in the middle gives the record before the one last read.
        schedule.setKey(key);
        Schedule a, b, c;
        ASSERT_TRUE(schedule.next(a).ok());
        ASSERT_TRUE(schedule.next(b).ok());
        ASSERT_TRUE(schedule.previous(c).ok());
        // After a then b, previous() steps back from b to a rather than returning b again.
        EXPECT_EQ(c.ID, a.ID);
    }

    // The expected order by an independent sort for one case-insensitive key.
    std::vector<Schedule> all;
    schedule.setKey("KeyID");
    Schedule record;
    while (schedule.next(record).ok()) {
        all.push_back(record);
    }
    auto folded = [](std::string text) {
        // The cast to unsigned char keeps tolower() defined for bytes above 127.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // The expected KeyCategory order is Category then Description, both folded to lower case, with
    // records whose two fields are both empty left out. stable_sort keeps the KeyID order among
    // equal keys.
    std::erase_if(all, [](const Schedule& t) { return t.Category.empty() && t.Description.empty(); });
    std::stable_sort(all.begin(), all.end(), [&](const Schedule& x, const Schedule& y) {
        return std::tuple(folded(x.Category), folded(x.Description)) <
               std::tuple(folded(y.Category), folded(y.Description));
    });
    std::vector<int> expected;
    for (const auto& t : all) {
        expected.push_back(t.ID);
    }
    std::vector<int> actual;
    schedule.setKey("KeyCategory");
    while (schedule.next(record).ok()) {
        actual.push_back(record.ID);
    }
    EXPECT_EQ(actual, expected);
}

// Reading from a place takes up to one statement per key level. They run in one read
// transaction, so they see one state of the file under one lock, and the lock is let go at once:
// another station writes between two reads.
TEST_F(KeyTest, AWalkAlongAKeyReadsUnderOneLockAtATime) {
    Table<Schedule> schedule(openTable(scheduleTable()));
    for (int id = 1; id <= 6; ++id) {
        Schedule task;
        task.ID = id;
        // 1 + id / 2 gives days 1, 2, 2, 3, 3, 4 for ids 1 to 6, so most days hold two tasks at
        // distinct times.
        task.Date = makeDate(3, 1 + id / 2, 2026);  // two tasks a day: every key level is read
        task.Time = makeTime(9, id);
        ASSERT_TRUE(schedule.add(task).ok());
    }
    // A second Database on the same directory acts as another station with its own connection and
    // locks.
    Database other(dir_.path());
    Table<Schedule> theirs(openTable(other, scheduleTable()));

    std::vector<std::string> statements;
    // The hook appends the text of every statement this connection runs to the statements vector.
    sqlite3_trace_v2(
        database_.table(scheduleTable()).file()->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* seen, void* statement, void*) {
            static_cast<std::vector<std::string>*>(seen)->emplace_back(
                sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            return 0;
        },
        &statements);
    schedule.setKey("KeyDateEnabled");
    Schedule task;
    ASSERT_TRUE(schedule.next(task).ok());
    // The first next() is left out of the checks; only the steps after it are traced.
    statements.clear();
    for (int id = 100; id < 105; ++id) {
        ASSERT_TRUE(schedule.next(task).ok());
        // Each step must run between its own BEGIN and COMMIT, with at least two key-level queries
        // between them.
        EXPECT_EQ(statements.front(), "BEGIN");
        EXPECT_EQ(statements.back(), "COMMIT");
        EXPECT_GE(statements.size(), 4u) << "two key levels or more";
        statements.clear();
        Schedule written;
        written.ID = id;
        written.Date = makeDate(1, 1, 2030);
        // A lock kept by the reader would end this write in FileLocked.
        ASSERT_TRUE(theirs.add(written).ok());
    }
    // A write inside a read transaction is refused, not merged into it; after it, writes work.
    {
        const ReadTransaction read(database_.table(scheduleTable()));
        // While the read transaction is open, starting a write batch fails with TransactionActive.
        EXPECT_TRUE(database_.table(scheduleTable()).stream().is(ErrorKind::TransactionActive));
    }
    Schedule added;
    added.ID = 999;
    // Once the read transaction has ended, writes succeed again.
    EXPECT_TRUE(schedule.add(added).ok());
    // The hook is removed before statements goes out of scope, since the hook points at it.
    sqlite3_trace_v2(database_.table(scheduleTable()).file()->handle(), 0, nullptr, nullptr);
}

// Inside a transaction next() reads records ahead; they must never hide a write of this
// connection made between two next()s, nor outlive the transaction.
TEST_F(KeyTest, RecordsReadAheadGiveWayToWrites) {
    StoredTable& stored = openTable(scheduleTable());
    Table<Schedule> schedule(stored);
    for (int id = 1; id <= 40; ++id) {
        Schedule task;
        task.ID = id;
        ASSERT_TRUE(schedule.add(task).ok());
    }
    const auto walk = [&](const std::function<void(int id)>& between) {
        std::vector<int> ids;
        schedule.setKey("KeyID");
        Schedule task;
        while (schedule.next(task).ok()) {
            ids.push_back(task.ID);
            between(task.ID);
        }
        return ids;
    };
    std::vector<int> all(40);
    std::iota(all.begin(), all.end(), 1);
    {
        const ReadTransaction read(stored);
        // Inside a read transaction a plain walk still yields all 40 ids in order.
        EXPECT_EQ(walk([](int) {}), all);
    }
    ASSERT_TRUE(stored.stream().ok());  // a batch: one write transaction
    Table<Schedule> other(stored);
    // During one write batch a second Table over the same StoredTable removes 4 and adds 5000 when
    // the walk reaches 3. The walk must then skip 4 and end with 5000, since KeyID puts 5000 last.
    const std::vector<int> seen = walk([&](int id) {
        if (id == 3) {
            Schedule gone;
            gone.ID = 4;
            ASSERT_TRUE(other.get("KeyID", gone).ok());
            ASSERT_TRUE(other.remove(gone).ok());
            Schedule added;
            added.ID = 5000;
            ASSERT_TRUE(other.add(added).ok());
        }
    });
    ASSERT_TRUE(stored.flush().ok());
    std::vector<int> expected = all;
    std::erase(expected, 4);
    expected.push_back(5000);
    EXPECT_EQ(seen, expected);
}

TEST_F(KeyTest, KeyPositionsAndSavedPositions) {
    Table<Todo> todo(openTable(todoTable()));
    // Priorities 5, 1, 3, 3, 9 give a key order of 1, 3, 3, 5, 9.
    for (int priority : {5, 1, 3, 3, 9}) {
        Todo item;
        item.Priority = static_cast<std::uint8_t>(priority);
        item.ToDo = "item " + std::to_string(priority);
        ASSERT_TRUE(todo.add(item).ok());
    }
    Todo values;
    values.Priority = 3;
    todo.setPosition("KeyPriority", values);
    Todo record;
    ASSERT_TRUE(todo.next(record).ok());
    EXPECT_EQ(record.Priority, 3);
    // Saved after the first 3, so the restored position resumes with the second 3 rather than
    // repeating the first.
    const auto saved = todo.savePosition();
    ASSERT_TRUE(todo.next(record).ok());
    EXPECT_EQ(record.Priority, 3);
    ASSERT_TRUE(todo.next(record).ok());
    EXPECT_EQ(record.Priority, 5);
    todo.restorePosition(saved);
    ASSERT_TRUE(todo.next(record).ok());
    EXPECT_EQ(record.Priority, 3);

    values.Priority = 4;
    todo.setPosition("KeyPriority", values);
    ASSERT_TRUE(todo.previous(record).ok());
    EXPECT_EQ(record.Priority, 3);  // backward from a key position: the last record at or before it

    values.Priority = 10;
    todo.setPosition("KeyPriority", values);
    // No priority reaches 10, so reading forward from it finds nothing.
    EXPECT_TRUE(todo.next(record).is(ErrorKind::NoMoreRecords));
}

}  // namespace
}  // namespace agendix::store
