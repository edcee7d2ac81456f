#pragma once

#include <initializer_list>
#include <span>

#include "store/StoredTable.h"

namespace agendix::store {

// A transaction over several tables of one data file, taken with the lock time-out of two
// seconds. Rolled back when it ends without a commit.
class Transaction {
public:
    Transaction() = default;
    ~Transaction() { rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    StoreError begin(std::span<StoredTable* const> tables);
    StoreError begin(std::initializer_list<StoredTable*> tables) {
        return begin(std::span<StoredTable* const>(tables.begin(), tables.size()));
    }
    StoreError commit();
    void rollback();
    bool active() const { return file_ != nullptr; }

private:
    DataFile* file_ = nullptr;
};

// Several reads of one table's file under one read transaction for as long as it lives (see
// DataFile::beginRead). Nothing of a table that is not open; nothing may be written meanwhile.
class ReadTransaction {
  public:
    explicit ReadTransaction(const StoredTable& table)
        : file_(table.isOpen() ? table.file() : nullptr) {
        if (file_ != nullptr) {
            file_->beginRead();
        }
    }
    ~ReadTransaction() {
        if (file_ != nullptr) {
            file_->endRead();
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    DataFile* file_;
};

}  // namespace agendix::store
