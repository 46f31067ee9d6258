#include "services/storage/held_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace zentrox::services {
namespace {

/// The bytes SQLite locks in a database file: the pending byte, the reserved byte and the 510 shared bytes, from
/// 1 GiB on. Holding all of them for writing keeps every other process's SQLite out.
constexpr off_t kLockBytesAt = 0x40000000;
constexpr off_t kLockByteCount = 512;

struct HeldFile;

/// One database file that this process holds: the kernel's lock on it, and the locks and log index that its
/// connections share.
struct Held {
    std::mutex mutex;
    int lockFile = -1;  ///< the descriptor that carries the kernel's lock, closed with the last connection
    pid_t process = 0;  ///< a forked child inherits the table but never the right to the file
    dev_t device = 0;
    ino_t inode = 0;
    int users = 0;

    // The file's own locks, as SQLite's levels: any number shared, then one reserved, pending or exclusive.
    int shared = 0;
    HeldFile* reserved = nullptr;
    HeldFile* pending = nullptr;
    HeldFile* exclusive = nullptr;

    // The log's index: its regions, zero when made, so that the first connection to read it rebuilds it from the log.
    std::vector<std::unique_ptr<char[]>> regions;
    int mappers = 0;
    int sharedSlot[SQLITE_SHM_NLOCK] = {};
    HeldFile* exclusiveSlot[SQLITE_SHM_NLOCK] = {};
};

struct HeldFile {
    sqlite3_file base;
    sqlite3_file* system;
    Held* held;
    int level = SQLITE_LOCK_NONE;
    unsigned sharedSlots = 0;  ///< bits of the index's locks this connection holds shared, and exclusive
    unsigned exclusiveSlots = 0;
    bool mapped = false;
};

std::mutex gTableMutex;
std::vector<Held*> gTable;
sqlite3_io_methods gMethods;

HeldFile& File(sqlite3_file* file) { return *reinterpret_cast<HeldFile*>(file); }

int Lock(sqlite3_file* file, int level) {
    HeldFile& me = File(file);
    Held& held = *me.held;
    const std::scoped_lock lock(held.mutex);
    if (me.level >= level) {
        return SQLITE_OK;
    }
    const auto other = [&](const HeldFile* owner) { return owner != nullptr && owner != &me; };
    if (level == SQLITE_LOCK_SHARED) {
        if (other(held.pending) || other(held.exclusive)) {
            return SQLITE_BUSY;
        }
        ++held.shared;
        me.level = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    if (other(held.reserved) || other(held.pending) || other(held.exclusive)) {
        return SQLITE_BUSY;
    }
    if (level == SQLITE_LOCK_RESERVED) {
        held.reserved = &me;
        me.level = SQLITE_LOCK_RESERVED;
        return SQLITE_OK;
    }
    // Exclusive: pending first, which lets no new reader in, then exclusive once this is the last one reading.
    held.pending = &me;
    if (held.shared > 1) {
        me.level = SQLITE_LOCK_PENDING;
        return SQLITE_BUSY;
    }
    held.exclusive = &me;
    me.level = SQLITE_LOCK_EXCLUSIVE;
    return SQLITE_OK;
}

void UnlockLocked(HeldFile& me, int level) {
    Held& held = *me.held;
    if (me.level <= level) {
        return;
    }
    for (HeldFile** owner : {&held.reserved, &held.pending, &held.exclusive}) {
        if (*owner == &me) {
            *owner = nullptr;
        }
    }
    if (level == SQLITE_LOCK_NONE) {
        --held.shared;
    }
    me.level = level;
}

int Unlock(sqlite3_file* file, int level) {
    HeldFile& me = File(file);
    const std::scoped_lock lock(me.held->mutex);
    UnlockLocked(me, level);
    return SQLITE_OK;
}

int CheckReservedLock(sqlite3_file* file, int* reserved) {
    Held& held = *File(file).held;
    const std::scoped_lock lock(held.mutex);
    *reserved = held.reserved != nullptr || held.pending != nullptr || held.exclusive != nullptr;
    return SQLITE_OK;
}

int ShmMap(sqlite3_file* file, int region, int size, int, void volatile** memory) {
    HeldFile& me = File(file);
    Held& held = *me.held;
    const std::scoped_lock lock(held.mutex);
    if (!me.mapped) {
        me.mapped = true;
        ++held.mappers;
    }
    while (held.regions.size() <= static_cast<size_t>(region)) {
        std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<size_t>(size)]());
        if (!bytes) {
            return SQLITE_NOMEM;
        }
        held.regions.push_back(std::move(bytes));
    }
    *memory = held.regions[static_cast<size_t>(region)].get();
    return SQLITE_OK;
}

void ReleaseSlotsLocked(HeldFile& me, unsigned slots) {
    Held& held = *me.held;
    for (int slot = 0; slot < SQLITE_SHM_NLOCK; ++slot) {
        const unsigned bit = 1u << slot;
        if ((slots & me.sharedSlots & bit) != 0) {
            --held.sharedSlot[slot];
        }
        if ((slots & me.exclusiveSlots & bit) != 0) {
            held.exclusiveSlot[slot] = nullptr;
        }
    }
    me.sharedSlots &= ~slots;
    me.exclusiveSlots &= ~slots;
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    HeldFile& me = File(file);
    Held& held = *me.held;
    if (offset < 0 || count < 1 || offset + count > SQLITE_SHM_NLOCK) {
        return SQLITE_IOERR_SHMLOCK;
    }
    const unsigned slots = ((1u << count) - 1) << offset;
    const std::scoped_lock lock(held.mutex);
    if ((flags & SQLITE_SHM_UNLOCK) != 0) {
        ReleaseSlotsLocked(me, slots);
        return SQLITE_OK;
    }
    if ((flags & SQLITE_SHM_SHARED) != 0) {
        for (int slot = offset; slot < offset + count; ++slot) {
            if (held.exclusiveSlot[slot] != nullptr && held.exclusiveSlot[slot] != &me) {
                return SQLITE_BUSY;
            }
        }
        for (int slot = offset; slot < offset + count; ++slot) {
            if ((me.sharedSlots & (1u << slot)) == 0) {
                ++held.sharedSlot[slot];
            }
        }
        me.sharedSlots |= slots;
        return SQLITE_OK;
    }
    for (int slot = offset; slot < offset + count; ++slot) {
        const int mine = (me.sharedSlots >> slot) & 1u;
        if ((held.exclusiveSlot[slot] != nullptr && held.exclusiveSlot[slot] != &me) ||
            held.sharedSlot[slot] - mine > 0) {
            return SQLITE_BUSY;
        }
    }
    for (int slot = offset; slot < offset + count; ++slot) {
        held.exclusiveSlot[slot] = &me;
    }
    me.exclusiveSlots |= slots;
    return SQLITE_OK;
}

void ShmBarrier(sqlite3_file*) { std::atomic_thread_fence(std::memory_order_seq_cst); }

void ShmUnmapLocked(HeldFile& me) {
    Held& held = *me.held;
    ReleaseSlotsLocked(me, (1u << SQLITE_SHM_NLOCK) - 1);
    if (!me.mapped) {
        return;
    }
    me.mapped = false;
    // With no connection on it, the index is dropped as a file's index is when its last user goes: the next one
    // rebuilds it from the log, which may have been checkpointed and removed meanwhile.
    if (--held.mappers == 0) {
        held.regions.clear();
    }
}

int ShmUnmap(sqlite3_file* file, int) {
    HeldFile& me = File(file);
    const std::scoped_lock lock(me.held->mutex);
    ShmUnmapLocked(me);
    return SQLITE_OK;
}

void Release(Held* held) {
    const std::scoped_lock lock(gTableMutex);
    if (--held->users > 0) {
        return;
    }
    std::erase(gTable, held);
    close(held->lockFile);  // gives the file back to other processes
    delete held;
}

int Close(sqlite3_file* file) {
    HeldFile& me = File(file);
    {
        const std::scoped_lock lock(me.held->mutex);
        ShmUnmapLocked(me);
        UnlockLocked(me, SQLITE_LOCK_NONE);
    }
    const int closed = me.system->pMethods->xClose(me.system);
    Release(me.held);
    me.~HeldFile();
    return closed;
}

/// The held entry for the file, made with the kernel's lock if this process holds it nowhere yet; null when another
/// process holds it, or it cannot be locked.
Held* Hold(const char* name, bool& elsewhere) {
    const bool readOnly = access(name, W_OK) != 0;
    const int descriptor = open(name, (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    struct stat status{};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        return nullptr;
    }
    const std::scoped_lock lock(gTableMutex);
    for (Held* held : gTable) {
        if (held->device == status.st_dev && held->inode == status.st_ino && held->process == getpid()) {
            close(descriptor);
            ++held->users;
            return held;
        }
    }
    // A lock of the open file itself rather than of the process, so that closing another descriptor of the same
    // file, as SQLite does with each connection, never drops it.
    struct flock range{};
    range.l_type = readOnly ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kLockBytesAt;
    range.l_len = kLockByteCount;
    if (fcntl(descriptor, F_OFD_SETLK, &range) != 0) {
        elsewhere = errno == EAGAIN || errno == EACCES;
        close(descriptor);
        return nullptr;
    }
    auto* held = new Held;
    held->lockFile = descriptor;
    held->process = getpid();
    held->device = status.st_dev;
    held->inode = status.st_ino;
    held->users = 1;
    gTable.push_back(held);
    return held;
}

void MakeMethods() {
    gMethods = sqlite3_io_methods{};
    gMethods.iVersion = 3;
    gMethods.xClose = Close;
    gMethods.xRead = [](sqlite3_file* f, void* bytes, int count, sqlite3_int64 at) {
        return File(f).system->pMethods->xRead(File(f).system, bytes, count, at);
    };
    gMethods.xWrite = [](sqlite3_file* f, const void* bytes, int count, sqlite3_int64 at) {
        return File(f).system->pMethods->xWrite(File(f).system, bytes, count, at);
    };
    gMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return File(f).system->pMethods->xTruncate(File(f).system, size);
    };
    gMethods.xSync = [](sqlite3_file* f, int flags) { return File(f).system->pMethods->xSync(File(f).system, flags); };
    gMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return File(f).system->pMethods->xFileSize(File(f).system, size);
    };
    gMethods.xLock = Lock;
    gMethods.xUnlock = Unlock;
    gMethods.xCheckReservedLock = CheckReservedLock;
    gMethods.xFileControl = [](sqlite3_file* f, int operation, void* argument) {
        return File(f).system->pMethods->xFileControl(File(f).system, operation, argument);
    };
    gMethods.xSectorSize = [](sqlite3_file* f) { return File(f).system->pMethods->xSectorSize(File(f).system); };
    gMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return File(f).system->pMethods->xDeviceCharacteristics(File(f).system);
    };
    gMethods.xShmMap = ShmMap;
    gMethods.xShmLock = ShmLock;
    gMethods.xShmBarrier = ShmBarrier;
    gMethods.xShmUnmap = ShmUnmap;
    gMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int count, void** pages) {
        return File(f).system->pMethods->xFetch(File(f).system, at, count, pages);
    };
    gMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* pages) {
        return File(f).system->pMethods->xUnfetch(File(f).system, at, pages);
    };
}

}  // namespace

size_t HeldDatabaseHeaderBytes() {
    return (sizeof(HeldFile) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
}

int OpenHeldDatabase(sqlite3_vfs* system, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    static std::once_flag made;
    std::call_once(made, MakeMethods);
    auto* me = new (file) HeldFile{};
    me->base.pMethods = nullptr;
    me->system = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + HeldDatabaseHeaderBytes());
    const int result = system->xOpen(system, name, me->system, flags, outFlags);
    if (result != SQLITE_OK || me->system->pMethods == nullptr) {
        if (me->system->pMethods != nullptr) {
            me->system->pMethods->xClose(me->system);
        }
        me->~HeldFile();
        file->pMethods = nullptr;
        return result != SQLITE_OK ? result : SQLITE_CANTOPEN;
    }
    bool elsewhere = false;
    me->held = Hold(name, elsewhere);
    if (me->held == nullptr) {
        me->system->pMethods->xClose(me->system);
        me->~HeldFile();
        file->pMethods = nullptr;
        return elsewhere ? SQLITE_BUSY : SQLITE_CANTOPEN;
    }
    me->base.pMethods = &gMethods;
    return SQLITE_OK;
}

}  // namespace zentrox::services
