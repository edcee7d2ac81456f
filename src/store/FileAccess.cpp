/*
 * Gives each table a user count, opening it through openOrRepair() for the first user and closing
 * it after the last, and reports failures as numbered standard warnings. Opening retries a locked
 * file once, creates a missing one, rebuilds keys when the user agrees, upgrades an old layout or
 * a damaged file, and halts the program when none of that works. deleteRecord() and updateRecord()
 * open the parent's child tables through ChildTables for the length of one call, make every change
 * inside one Transaction over all of them, and roll it back at the first failure.
 */
#include "store/FileAccess.h"

#include <climits>

#include "store/TableLinks.h"
#include "store/Transaction.h"

namespace agendix::store {
namespace {

// Passed to halt() when a layout mismatch survives an upgrade attempt; no warning number goes with
// it.
constexpr const char* kUpgradeNeeded =
    "The databases must be upgraded before using this version.  Consult your documentation for instructions on "
    "this.";

// The children of a table, opened for the length of one delete or update.
class ChildTables {
public:
    // Each link is kept before its child is opened, but the child joins opened_ only once
    // openTable() succeeds, so the destructor releases exactly the tables this object added a user
    // to. The first child that cannot be opened stops the loop, and callers check failed() before
    // doing anything else.
    ChildTables(FileAccess& access, const TableDef& parent) : access_(access) {
        for (const TableLink* link : linksFrom(parent)) {
            links_.push_back(link);
            if (!access.openTable(*link->child)) {
                failed_ = true;
                break;
            }
            opened_.push_back(link->child);
        }
    }
    ~ChildTables() {
        for (const TableDef* def : opened_) {
            access_.releaseTable(*def);
        }
    }
    ChildTables(const ChildTables&) = delete;
    ChildTables& operator=(const ChildTables&) = delete;

    bool failed() const { return failed_; }
    const std::vector<const TableLink*>& links() const { return links_; }

    // The transaction over the parent and these children, with the lock time-out.
    StoreError begin(Transaction& transaction, const TableDef& parent) {
        std::vector<StoredTable*> tables{&access_.table(parent)};
        for (const TableLink* link : links_) {
            tables.push_back(&access_.table(*link->child));
        }
        return transaction.begin(tables);
    }

private:
    FileAccess& access_;
    std::vector<const TableLink*> links_;
    std::vector<const TableDef*> opened_;
    bool failed_ = false;
};

std::size_t fieldIndex(const TableDef& def, const std::string& name) {
    return static_cast<std::size_t>(def.fieldIndex(name));
}

}  // namespace

// 0 both for a table that never had a user and for one whose users have all left.
int FileAccess::users(const TableDef& def) const {
    auto found = users_.find(&def);
    return found == users_.end() ? 0 : found->second;
}

bool FileAccess::openTable(const TableDef& def, OpenOptions options) {
    if (halted()) {
        return false;
    }
    // operator[] adds a zero count for a new table. The count only rises after a successful first
    // open, so a failed first open leaves it at 0 and the next call tries again. A halted program
    // never gets this far and leaves every count as it was.
    int& count = users_[&def];
    if (count == 0 && !openFirstUser(def, options)) {
        return false;
    }
    ++count;
    return true;
}

void FileAccess::releaseTable(const TableDef& def) {
    auto found = users_.find(&def);
    // An unknown table or a count already at 0 is ignored, so a release without a matching open
    // cannot push the count below 0.
    if (found == users_.end() || found->second == 0) {
        return;
    }
    if (--found->second == 0) {
        table(def).close();
    }
}

int FileAccess::fail(int warning, const StoreError& error, const std::string& text1, const std::string& text2) {
    warnings_.recordError(error);
    return warnings_.show(warning, text1, text2);
}

bool FileAccess::createTable(StoredTable& stored) {
    if (StoreError error = stored.create(); !error.ok()) {
        fail(4, error, stored.name());
        return false;
    }
    if (StoreError error = stored.open(); !error.ok()) {
        fail(5, error, stored.name());
        return false;
    }
    return true;
}

bool FileAccess::openFirstUser(const TableDef& def, OpenOptions options) {
    const bool opened = openOrRepair(def, options);
    if (!opened && !table(def).isOpen()) {
        table(def).close();  // a connection kept by a create or upgrade that came to nothing
    }
    return opened;
}

bool FileAccess::openOrRepair(const TableDef& def, OpenOptions options) {
    StoredTable& stored = table(def);
    StoreError error = stored.open();
    if (error.is(ErrorKind::FileLocked)) {
        // Another station holds the file: try once more after its lock time-out.
        error = stored.open();
    }
    // The outcome is passed on even when it is a success.
    warnings_.setCurrentError(error);
    if (error.ok() || error.is(ErrorKind::AlreadyOpen)) {
        return true;
    }
    if (error.is(ErrorKind::FileNotFound)) {
        // quietIfMissing is checked first, so it wins when both options are set, and no warning is
        // shown.
        if (options.quietIfMissing) {
            return false;  // a table the caller can do without
        }
        if (options.createIfMissing) {
            return createTable(stored);
        }
        fail(4, error, stored.name());
        return false;
    }
    if (error.is(ErrorKind::KeysNeedRebuilding)) {
        // Only a Yes to warning 2, given while the program has not halted, starts the rebuild. If
        // the reopen after the rebuild fails, its error falls through to the checks below, so a
        // rebuilt file with an old layout can still be upgraded.
        if (fail(2, error, stored.name()) != platform::Yes || halted()) {
            return false;
        }
        if (StoreError rebuilt = stored.rebuildKeys(); !rebuilt.ok()) {
            fail(3, rebuilt, stored.name());
            return false;
        }
        error = stored.open();
        if (error.ok()) {
            return true;
        }
    }
    if (error.is(ErrorKind::LayoutMismatch)) {
        if (StoreError upgraded = stored.upgrade(); upgraded.ok()) {
            error = stored.open();
            if (error.ok()) {
                return true;
            }
        }
        warnings_.ui().halt(kUpgradeNeeded);
        return false;
    }
    if (error.is(ErrorKind::InvalidDataFile) || error.is(ErrorKind::InvalidKeyFile) ||
        error.is(ErrorKind::FileSystemError)) {
        // A damaged or unreadable file gets one upgrade attempt. When the upgrade works but the
        // reopen fails, the reopen's error is the one reported; when the upgrade fails, the first
        // open's error stays.
        if (stored.upgrade().ok()) {
            const StoreError reopened = stored.open();
            if (reopened.ok()) {
                return true;
            }
            error = reopened;
        }
    }
    // Every case not settled above ends here: the warning, then a halt, after which openTable()
    // refuses every table.
    fail(30, error, stored.name());
    warnings_.ui().halt("Disk Error");
    return false;
}

int FileAccess::deleteRecord(const TableDef& def, const RecordPosition& position) {
    StoredTable& parent = table(def);
    // Declared before the transaction, so the transaction object is destroyed before these
    // children are released.
    ChildTables children(*this, def);
    if (children.failed()) {
        return 1;
    }
    Transaction transaction;
    if (StoreError error = children.begin(transaction, def); !error.ok()) {
        fail(34, error, "Delete", def.label);
        return 1;
    }
    StoredRecord current;
    if (StoreError error = parent.readAt(position.row, current); !error.ok()) {
        transaction.rollback();
        fail(35, error, def.label);
        return 1;
    }
    for (const TableLink* link : children.links()) {
        StoredTable& child = table(*link->child);
        const KeyDef& key = link->child->key(link->childKey);
        const FieldValue value = current.row[fieldIndex(def, link->parentField)];
        // A restricting link only needs to know whether one child exists, so it reads at most one
        // record; the rollback also undoes what earlier cascading links removed.
        if (link->rule == TableLink::Rule::Restrict) {
            std::vector<StoredRecord> users;
            if (StoreError error = child.readPrefix(key, {value}, 1, users); !error.ok()) {
                transaction.rollback();
                fail(35, error, link->child->label);
                return 1;
            }
            if (!users.empty()) {
                transaction.rollback();
                fail(13, StoreError::none(), link->child->label);
                return 1;
            }
            continue;
        }
        // The same read is repeated after each batch of up to 200 is removed, until a read comes
        // back empty: with 450 children the reads return 200, 200 and 50, and the fourth returns
        // none.
        for (;;) {
            std::vector<StoredRecord> batch;
            if (StoreError error = child.readPrefix(key, {value}, 200, batch); !error.ok()) {
                transaction.rollback();
                fail(35, error, link->child->label);
                return 1;
            }
            if (batch.empty()) {
                break;
            }
            for (const auto& record : batch) {
                if (StoreError error = child.remove(record.position); !error.ok()) {
                    transaction.rollback();
                    fail(17, error, link->child->label);
                    return 1;
                }
            }
        }
    }
    if (StoreError error = parent.remove(position); !error.ok()) {
        // Its children are gone inside this transaction: undo them too.
        transaction.rollback();
        fail(17, error, def.label);
        return 1;
    }
    if (StoreError error = transaction.commit(); !error.ok()) {
        fail(17, error, def.label);
        return 1;
    }
    return 0;
}

int FileAccess::updateRecord(const TableDef& def, Row& row, RecordPosition& position, bool showChanges,
                             const Row& saved) {
    StoredTable& parent = table(def);
    ChildTables children(*this, def);
    if (children.failed()) {
        return 1;
    }
    Transaction transaction;
    if (StoreError error = children.begin(transaction, def); !error.ok()) {
        fail(34, error, "Update", def.label);
        return 1;
    }
    // The parent is written first; a child change that fails later rolls this write back with it.
    if (StoreError error = parent.update(row, position); !error.ok()) {
        warnings_.recordError(error);
        transaction.rollback();
        if (error.is(ErrorKind::ChangedByAnotherStation)) {
            if (showChanges) {
                warnings_.show(38);
            } else {
                warnings_.show(15, "Record Changed by Another Station");
            }
            StoredRecord theirs;
            // The other station's version replaces row and position only when it can be read; 2 is
            // returned either way, and the caller's values stay as they were when that read fails.
            if (parent.readAt(position.row, theirs).ok()) {
                row = theirs.row;
                position = theirs.position;
                position.watched = true;
            }
            return 2;
        }
        warnings_.show(15, def.label);
        return 1;
    }
    for (const TableLink* link : children.links()) {
        const std::size_t field = fieldIndex(def, link->parentField);
        // Only linking fields whose value differs from the record as read are carried on. An index
        // beyond the saved row is skipped as well.
        if (field >= saved.size() || row[field] == saved[field]) {
            continue;
        }
        StoredTable& child = table(*link->child);
        const KeyDef& key = link->child->key(link->childKey);
        std::vector<StoredRecord> affected;
        const int limit = link->rule == TableLink::Rule::Restrict ? 1 : INT_MAX;
        if (StoreError error = child.readPrefix(key, {saved[field]}, limit, affected); !error.ok()) {
            transaction.rollback();
            fail(35, error, link->child->label);
            return 1;
        }
        if (link->rule == TableLink::Rule::Restrict) {
            if (!affected.empty()) {
                transaction.rollback();
                // Only this field goes back to its saved value; the record's other changes stay in
                // row.
                row[field] = saved[field];
                fail(12, StoreError::none(), link->child->label);
                return 1;
            }
            continue;
        }
        // Each affected child gets the new value in its linking field: with the parent's field
        // changed from 7 to 9, every child record holding 7 is rewritten with 9 inside the same
        // transaction.
        const std::size_t childField = fieldIndex(*link->child, link->childField);
        for (auto& record : affected) {
            record.row[childField] = row[field];
            if (StoreError error = child.update(record.row, record.position); !error.ok()) {
                transaction.rollback();
                fail(15, error, link->child->label);
                return 1;
            }
        }
    }
    if (StoreError error = transaction.commit(); !error.ok()) {
        fail(15, error, def.label);
        return 1;
    }
    return 0;
}

}  // namespace agendix::store
