#pragma once

#include <string_view>
#include <vector>

#include "store/StoredTable.h"

namespace agendix::store {

// A caller's own view of a table: its key order, its place along that key and the records it
// reads as values. Several Table objects may look at one StoredTable at once.
template <class R>
class Table {
public:
    explicit Table(StoredTable& stored) : stored_(&stored), key_(&stored.def().keys.front()) {}

    StoredTable& stored() const { return *stored_; }
    const TableDef& def() const { return stored_->def(); }

    // Reads along the key from its start: next() gives the first record, previous() the last.
    void setKey(std::string_view keyName) {
        key_ = &def().key(keyName);
        boundary_ = KeyBoundary{};
        ahead_ = ReadAhead{};
    }
    // Reads along the key from the values of `values`: next() gives the first record at or after
    // them, previous() the last record at or before them.
    void setPosition(std::string_view keyName, const R& values) {
        key_ = &def().key(keyName);
        boundary_ = KeyBoundary{false, stored_->keyValues(*key_, toRow(R::fields(), values)), 0, true};
        ahead_ = ReadAhead{};
    }

    StoreError next(R& record) { return step(Direction::Forward, record); }
    StoreError previous(R& record) { return step(Direction::Backward, record); }

    // Up to `count` records onward from the current place; the place moves past the last one.
    StoreError nextPage(int count, std::vector<R>& records, Direction direction = Direction::Forward) {
        std::vector<StoredRecord> found;
        StoreError error = stored_->read(*key_, boundary_, direction, count, found);
        for (auto& stored : found) {
            records.push_back(fromStored(stored));
        }
        if (!found.empty()) {
            standOn(found.back());
        }
        ahead_ = ReadAhead{};
        return error;
    }

    // The record whose key components equal those of `record` (its other fields are ignored).
    StoreError get(std::string_view keyName, R& record) {
        const KeyDef& key = def().key(keyName);
        StoredRecord found;
        StoreError error = stored_->findEqual(key, stored_->keyValues(key, toRow(R::fields(), record)), found);
        if (error.ok()) {
            record = fromStored(found);
        }
        return error;
    }

    // Reads the record at a position again, as it is stored now.
    StoreError reget(const RecordPosition& position, R& record) {
        StoredRecord found;
        StoreError error = stored_->readAt(position.row, found);
        if (error.ok()) {
            record = fromStored(found);
        }
        return error;
    }

    StoreError add(R& record) {
        return stored_->insert(toRow(R::fields(), record), record.position);
    }
    // Writes the record at its position. A watched record that another station wrote since it
    // was read is not written: ChangedByAnotherStation.
    StoreError put(R& record) { return stored_->update(toRow(R::fields(), record), record.position); }
    StoreError remove(const R& record) { return stored_->remove(record.position); }

    // The next record read is watched for changes by other stations.
    void watch() { watch_ = true; }

    struct SavedPosition {
        const KeyDef* key;
        KeyBoundary boundary;
    };
    SavedPosition savePosition() const { return {key_, boundary_}; }
    void restorePosition(const SavedPosition& saved) {
        key_ = saved.key;
        boundary_ = saved.boundary;
        ahead_ = ReadAhead{};
    }

private:
    StoreError step(Direction direction, R& record) {
        DataFile* file = stored_->file();
        const std::uint64_t snapshot = file != nullptr ? file->snapshot() : 0;
        if (snapshot != 0 && ahead_.next < ahead_.records.size() && ahead_.snapshot == snapshot &&
            ahead_.changes == file->ownChanges() && ahead_.direction == direction &&
            ahead_.key == key_) {
            StoredRecord& stored = ahead_.records[ahead_.next++];
            standOn(stored);
            record = fromStored(stored);
            return StoreError::none();
        }
        // Inside a transaction nobody else writes: the records after this one are read with it
        // and handed out while this connection writes nothing either. Outside one, each next()
        // reads the file as it is.
        std::vector<StoredRecord> found;
        StoreError error =
            stored_->read(*key_, boundary_, direction, snapshot != 0 ? kReadAhead : 1, found);
        if (!error.ok()) {
            return error;
        }
        if (found.empty()) {
            return StoreError::of(ErrorKind::NoMoreRecords, stored_->name());
        }
        standOn(found.front());
        record = fromStored(found.front());
        if (snapshot != 0) {
            ahead_ = ReadAhead{std::move(found), 1, snapshot, file->ownChanges(), direction, key_};
        }
        return StoreError::none();
    }

    void standOn(const StoredRecord& stored) {
        boundary_ = KeyBoundary{false, stored_->keyValues(*key_, stored.row), stored.position.row, false};
    }

    // Records read ahead by next() or previous() inside a transaction, valid for that
    // transaction as long as the connection writes nothing.
    static constexpr int kReadAhead = 16;
    struct ReadAhead {
        std::vector<StoredRecord> records;
        std::size_t next = 0;
        std::uint64_t snapshot = 0;
        std::int64_t changes = 0;
        Direction direction = Direction::Forward;
        const KeyDef* key = nullptr;
    };

    R fromStored(const StoredRecord& stored) {
        R record;
        fromRow(R::fields(), stored.row, record);
        record.position = stored.position;
        record.position.watched = watch_;
        watch_ = false;
        return record;
    }

    StoredTable* stored_;
    const KeyDef* key_;
    KeyBoundary boundary_;
    bool watch_ = false;
    ReadAhead ahead_;
};

}  // namespace agendix::store
