#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace agendix::store {

// Where a file stood when a reader last looked: equal stamps mean nobody, this process or another
// station, has written to it in between, so what was read from it then still holds.
struct ChangeStamp {
    int connection = 0;            // which connection: counts restart with each one
    std::int64_t dataVersion = 0;  // raised by other connections' commits
    std::int64_t ownChanges = 0;   // rows this connection wrote, and transactions it committed
    bool operator==(const ChangeStamp&) const = default;
};

// One open data file: a single SQLCipher connection that every table of the file shares.
// Opening costs the key derivation, so a process opens each file once.
class DataFile {
public:
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Opens an existing file (create = false) or creates it when missing. An empty password
    // means an unencrypted file. Fails with FileNotFound, InvalidDataFile (not a data file, damaged
    // or another password) or FileSystemError; never touches a file it cannot read.
    static StoreError open(const std::filesystem::path& path, const std::string& password, bool create,
                           std::unique_ptr<DataFile>& out);

    const std::filesystem::path& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // A prepared statement for the text, kept for reuse; reset it after use.
    sqlite3_stmt* statement(const std::string& sql, StoreError& error);
    StoreError execute(const std::string& sql);
    // The error of a failed SQLite call, mapped onto the store's kinds.
    StoreError failure(int resultCode, const std::string& context) const;

    bool inTransaction() const { return transactionDepth_ > 0; }
    // BEGIN IMMEDIATE, waiting up to the lock time-out for other stations.
    StoreError begin(bool exclusive = false);
    StoreError commit();
    StoreError rollback();

    // A read transaction until the matching endRead(): the reads in between see the file as it
    // stood at one moment and take its lock once, where each statement on its own would lock,
    // check the journal and unlock. Nests; inside a write transaction it adds nothing. Nothing may
    // be written before endRead().
    void beginRead();
    void endRead();

    // A bulk pass (an import, a rebuild, a long batch of writes) until the matching endBulk():
    // the page cache is large for its length (unless it was larger already) and as it was again
    // after it. Nests.
    void beginBulk();
    void endBulk();

    // The transaction (read or write) the connection is in, or 0 outside one: while it stays
    // the same, only this connection can change the file (see ownChanges()).
    std::uint64_t snapshot() const {
        return transactionDepth_ > 0 || readOwned_ ? transactionId_ : 0;
    }
    // Rows this connection wrote and transactions it committed, so far.
    std::int64_t ownChanges() const;

    // Asks the file whether it changed: one look at its header, no pages read.
    StoreError changeStamp(ChangeStamp& out);

    bool tableExists(const std::string& name, StoreError& error);
    // The store version recorded for a table; 0 when none is recorded.
    int storedVersion(const std::string& table, StoreError& error);
    StoreError setStoredVersion(const std::string& table, int version);

    static constexpr int kLockTimeoutMs = 2000;

private:
    friend class DataFiles;
    explicit DataFile(std::filesystem::path path) : path_(std::move(path)) {}
    StoreError configure(const std::string& password, bool fresh);
    // Runs a statement without results through the kept statements: no parsing each time.
    StoreError run(const std::string& sql);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    int transactionDepth_ = 0;
    int bulkDepth_ = 0;
    int cacheBeforeBulk_ = 0;  // PRAGMA cache_size: negative in KiB, positive in pages
    int readDepth_ = 0;
    bool readOwned_ = false;  // the outermost beginRead() began a transaction of its own
    std::uint64_t transactionId_ = 0;
    int connection_ = 0;
    std::int64_t commits_ = 0;
    std::chrono::steady_clock::time_point lockWaitStarted_;
};

// The data files a process has open, by path: the first table of a file opens it, the last one
// to close lets it go.
class DataFiles {
public:
    StoreError acquire(const std::filesystem::path& path, const std::string& password, bool create,
                       std::shared_ptr<DataFile>& out);

    // Connections opened so far: each one derived the key of its file.
    int connectionsOpened() const { return connectionsOpened_; }

private:
    std::map<std::filesystem::path, std::weak_ptr<DataFile>> open_;
    int connectionsOpened_ = 0;
};

}  // namespace agendix::store
