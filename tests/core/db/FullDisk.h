// The disk under the player's database fills up: while it is full, each write of the database's
// files fails as a full disk fails it (SQLITE_FULL) and each sync as a failing one does
// (SQLITE_IOERR_FSYNC); once room is made they answer again. It works through a file system layer
// of its own ("full-disk") over the default one, which a connection names when it opens.
#pragma once

#include <sqlite3.h>

#include <climits>
#include <cstring>

namespace db_test {

class FullDisk {
  public:
    static constexpr const char* kName = "full-disk";

    FullDisk() {
        real() = sqlite3_vfs_find(nullptr);
        vfs_ = *real();
        vfs_.zName = kName;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
        vfs_.xOpen = &open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 0);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        makeRoom();
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // After `passing` more writes and syncs, the next `calls` fail (all of them until room is
    // made, by default).
    void fill(int passing = 0, int calls = INT_MAX) {
        passes() = passing;
        refusals() = calls;
    }
    void makeRoom() {
        passes() = 0;
        refusals() = 0;
    }
    // Writes and syncs refused so far.
    int refused() const { return refusedCount(); }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_vfs*& real() {
        static sqlite3_vfs* vfs = nullptr;
        return vfs;
    }
    static int& refusals() {
        static int left = 0;
        return left;
    }
    static int& passes() {
        static int left = 0;
        return left;
    }
    static int& refusedCount() {
        static int count = 0;
        return count;
    }
    static bool refuse() {
        if (refusals() <= 0) return false;
        if (passes() > 0) {
            --passes();
            return false;
        }
        --refusals();
        ++refusedCount();
        return true;
    }
    static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int close(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return inner(f)->pMethods->xRead(inner(f), p, n, at);
    }
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (refuse()) return SQLITE_FULL;
        return inner(f)->pMethods->xWrite(inner(f), p, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return inner(f)->pMethods->xTruncate(inner(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        if (refuse()) return SQLITE_IOERR_FSYNC;
        return inner(f)->pMethods->xSync(inner(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return inner(f)->pMethods->xFileSize(inner(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
    static int unlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
    static int checkReserved(sqlite3_file* f, int* out) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
    static int characteristics(sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    }

    static const sqlite3_io_methods* methods() {
        // Version 1: no shared memory and no memory map, which a database in rollback-journal
        // mode does not need.
        static const sqlite3_io_methods m = {
            1,       &close,         &read,        &write,      &truncate,        &sync,   &fileSize, &lock,
            &unlock, &checkReserved, &fileControl, &sectorSize, &characteristics, nullptr, nullptr,   nullptr,
            nullptr, nullptr,        nullptr};
        return &m;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = real()->xOpen(real(), name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? methods() : nullptr;
        return rc;
    }

    sqlite3_vfs vfs_{};
};

}  // namespace db_test
