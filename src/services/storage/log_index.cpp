#include "services/storage/log_index.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

namespace zentrox::services {
namespace {

using Clock = std::chrono::steady_clock;

/// Where the system's file system puts the locks in the index's file: after the index's header, 22 words and the
/// eight marks of the readers, each lock a byte. Every connection to the database, in any program, uses these.
constexpr off_t kLocksAt = (22 + SQLITE_SHM_NLOCK) * 4;
/// Held shared by every process that has the index mapped; the first to attach holds it alone for a moment, and
/// empties the file, whose contents may be a dead process's.
constexpr off_t kAliveAt = kLocksAt + SQLITE_SHM_NLOCK;
constexpr auto kLease = std::chrono::microseconds(kLogIndexLeaseMicroseconds);
/// The pages of the file are written as it grows, so that a full disk fails the growth rather than a later store
/// into the map.
constexpr off_t kFilePageBytes = 4096;

int SystemLock(int file, short type, off_t at, off_t count) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = count;
    if (fcntl(file, F_SETLK, &lock) == 0) {
        return SQLITE_OK;
    }
    return errno == EAGAIN || errno == EACCES ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
}

/// One lock of the index in this process: who holds it, and what the process holds of the system since when.
struct Slot {
    int shared = 0;
    const LogIndexUser* exclusive = nullptr;
    short system = F_UNLCK;
    Clock::time_point since;

    short Needed() const { return exclusive ? F_WRLCK : shared > 0 ? F_RDLCK : F_UNLCK; }
};

struct Index {
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    int file = -1;
    int regionBytes = 0;
    std::vector<void*> regions;
    int users = 0;
    std::mutex mutex;
    std::array<Slot, SQLITE_SHM_NLOCK> slots;

    /// Brings the system's lock of `slot` down to what the process needs of it, once its lease is over; true when
    /// it holds more than that still.
    bool Settle(int slot, Clock::time_point now) {
        Slot& lock = slots[slot];
        const short needed = lock.Needed();
        if (lock.system == needed) {
            return false;
        }
        if (now - lock.since < kLease) {
            return true;
        }
        // Giving back, or from exclusive down to shared, never waits for another process.
        if (SystemLock(file, needed, kLocksAt + slot, 1) == SQLITE_OK) {
            lock.system = needed;
            lock.since = now;
            return false;
        }
        return true;
    }
};

}  // namespace

struct LogIndexUser {
    Index* index;
    uint32_t shared = 0;
    uint32_t exclusive = 0;
};

namespace {

/// The indexes that this process has mapped, one for each database however many connections it has to it, and the
/// thread that gives back what their leases no longer cover once the connections stop using it. Never destroyed, so
/// that a connection closed as the process ends finds them.
struct Indexes {
    std::mutex mutex;
    std::vector<std::unique_ptr<Index>> all;

    std::mutex releaserMutex;
    std::condition_variable releaserWakes;
    bool releaserStarted = false;
    std::atomic<bool> pending = false;

    void Kept() {
        if (pending.exchange(true)) {
            return;
        }
        const std::scoped_lock lock(releaserMutex);
        if (!releaserStarted) {
            releaserStarted = true;
            std::thread([this] { Release(); }).detach();
        }
        releaserWakes.notify_one();
    }

    void Release() {
        for (;;) {
            {
                std::unique_lock lock(releaserMutex);
                releaserWakes.wait(lock, [this] { return pending.load(); });
            }
            std::this_thread::sleep_for(kLease);
            // Cleared first: a lock kept while the indexes are gone through sets it again.
            pending = false;
            bool kept = false;
            const std::scoped_lock lock(mutex);
            const auto now = Clock::now();
            for (const auto& index : all) {
                const std::scoped_lock indexLock(index->mutex);
                for (int slot = 0; slot < SQLITE_SHM_NLOCK; ++slot) {
                    kept = index->Settle(slot, now) || kept;
                }
            }
            if (kept) {
                pending = true;
            }
        }
    }
};

Indexes& TheIndexes() {
    static auto* indexes = new Indexes;
    return *indexes;
}

/// Opens the index's file for the first connection in this process, and empties it when no other process has it.
int Attach(Index& index, mode_t mode) {
    index.file = open(index.path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
    if (index.file < 0) {
        return SQLITE_CANTOPEN;
    }
    // A file made here has the database's permissions, whatever the process's mask.
    struct stat status{};
    if (fstat(index.file, &status) == 0 && status.st_size == 0 && (status.st_mode & 0777) != mode) {
        fchmod(index.file, mode);
    }
    int result = SystemLock(index.file, F_WRLCK, kAliveAt, 1);
    if (result == SQLITE_OK) {
        if (ftruncate(index.file, 0) != 0) {
            result = SQLITE_IOERR_SHMOPEN;
        }
    } else if (result == SQLITE_BUSY) {
        result = SQLITE_OK;  // another process has it: its contents are live
    }
    if (result == SQLITE_OK) {
        // Shared from exclusive in one step; busy only while another process is emptying it.
        result = SystemLock(index.file, F_RDLCK, kAliveAt, 1);
    }
    if (result != SQLITE_OK) {
        close(index.file);
        index.file = -1;
    }
    return result;
}

int MapRegions(Index& index, int region, bool extend) {
    struct stat status{};
    if (fstat(index.file, &status) != 0) {
        return SQLITE_IOERR_SHMSIZE;
    }
    const off_t needed = static_cast<off_t>(region + 1) * index.regionBytes;
    if (status.st_size < needed) {
        if (!extend) {
            return SQLITE_OK;
        }
        for (off_t page = status.st_size / kFilePageBytes; page < needed / kFilePageBytes; ++page) {
            if (pwrite(index.file, "", 1, (page + 1) * kFilePageBytes - 1) != 1) {
                return SQLITE_IOERR_SHMSIZE;
            }
        }
    }
    while (static_cast<int>(index.regions.size()) <= region) {
        void* memory = mmap(nullptr, static_cast<size_t>(index.regionBytes), PROT_READ | PROT_WRITE, MAP_SHARED,
                            index.file, static_cast<off_t>(index.regions.size()) * index.regionBytes);
        if (memory == MAP_FAILED) {
            return SQLITE_IOERR_SHMMAP;
        }
        index.regions.push_back(memory);
    }
    return SQLITE_OK;
}

void GiveBack(Index& index) {
    for (void* region : index.regions) {
        munmap(region, static_cast<size_t>(index.regionBytes));
    }
    // Closing the file gives back every lock of the system that the process holds on it.
    close(index.file);
}

}  // namespace

int MapLogIndex(LogIndexUser*& user, const char* database, int region, int regionBytes, bool extend,
                void volatile** memory) {
    *memory = nullptr;
    if (!user) {
        struct stat status{};
        if (stat(database, &status) != 0) {
            return SQLITE_IOERR_SHMOPEN;
        }
        Indexes& indexes = TheIndexes();
        const std::scoped_lock lock(indexes.mutex);
        auto found = std::find_if(indexes.all.begin(), indexes.all.end(), [&](const auto& index) {
            return index->device == status.st_dev && index->inode == status.st_ino;
        });
        if (found == indexes.all.end()) {
            auto index = std::make_unique<Index>();
            index->device = status.st_dev;
            index->inode = status.st_ino;
            index->path = std::string(database) + "-shm";
            index->regionBytes = regionBytes;
            if (const int result = Attach(*index, status.st_mode & 0777); result != SQLITE_OK) {
                return result;
            }
            found = indexes.all.insert(indexes.all.end(), std::move(index));
        }
        ++(*found)->users;
        user = new LogIndexUser{.index = found->get()};
    }
    Index& index = *user->index;
    const std::scoped_lock lock(index.mutex);
    if (regionBytes != index.regionBytes) {
        return SQLITE_IOERR_SHMMAP;
    }
    if (static_cast<int>(index.regions.size()) <= region) {
        if (const int result = MapRegions(index, region, extend); result != SQLITE_OK) {
            return result;
        }
    }
    if (static_cast<int>(index.regions.size()) > region) {
        *memory = index.regions[static_cast<size_t>(region)];
    }
    return SQLITE_OK;
}

int LockLogIndex(LogIndexUser* user, int offset, int count, int flags) {
    if (!user || offset < 0 || count < 1 || offset + count > SQLITE_SHM_NLOCK) {
        return SQLITE_MISUSE;
    }
    Index& index = *user->index;
    const uint32_t mask = ((1U << count) - 1) << offset;
    const auto now = Clock::now();
    bool kept = false;
    int result = SQLITE_OK;
    {
        const std::scoped_lock lock(index.mutex);
        if (flags & SQLITE_SHM_UNLOCK) {
            for (int slot = offset; slot < offset + count; ++slot) {
                Slot& held = index.slots[static_cast<size_t>(slot)];
                const uint32_t bit = 1U << slot;
                if (user->shared & bit) {
                    --held.shared;
                } else if (user->exclusive & bit) {
                    held.exclusive = nullptr;
                }
                kept = index.Settle(slot, now) || kept;
            }
            user->shared &= ~mask;
            user->exclusive &= ~mask;
        } else if (flags & SQLITE_SHM_SHARED) {
            Slot& held = index.slots[static_cast<size_t>(offset)];
            if (user->shared & mask) {
                return SQLITE_OK;
            }
            if (held.exclusive) {
                return SQLITE_BUSY;
            }
            if (held.system == F_UNLCK) {
                if (result = SystemLock(index.file, F_RDLCK, kLocksAt + offset, 1); result != SQLITE_OK) {
                    return result;
                }
                held.system = F_RDLCK;
                held.since = now;
            }
            ++held.shared;
            user->shared |= mask;
        } else {
            for (int slot = offset; slot < offset + count; ++slot) {
                const Slot& held = index.slots[static_cast<size_t>(slot)];
                if ((held.shared > 0 || held.exclusive) && held.exclusive != user) {
                    return SQLITE_BUSY;
                }
            }
            for (int slot = offset; slot < offset + count && result == SQLITE_OK; ++slot) {
                Slot& held = index.slots[static_cast<size_t>(slot)];
                if (held.system != F_WRLCK) {
                    result = SystemLock(index.file, F_WRLCK, kLocksAt + slot, 1);
                    if (result == SQLITE_OK) {
                        held.system = F_WRLCK;
                        held.since = now;
                    }
                }
            }
            if (result == SQLITE_OK) {
                for (int slot = offset; slot < offset + count; ++slot) {
                    index.slots[static_cast<size_t>(slot)].exclusive = user;
                }
                user->exclusive |= mask;
            } else {
                // The locks of the system taken on the way stay until their lease ends, as any other.
                for (int slot = offset; slot < offset + count; ++slot) {
                    kept = index.Settle(slot, now) || kept;
                }
            }
        }
    }
    if (kept) {
        TheIndexes().Kept();
    }
    return result;
}

void LogIndexBarrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }

int UnmapLogIndex(LogIndexUser*& user, bool remove) {
    if (!user) {
        return SQLITE_OK;
    }
    Indexes& indexes = TheIndexes();
    const std::scoped_lock lock(indexes.mutex);
    Index& index = *user->index;
    {
        const std::scoped_lock indexLock(index.mutex);
        for (int slot = 0; slot < SQLITE_SHM_NLOCK; ++slot) {
            const uint32_t bit = 1U << slot;
            if (user->shared & bit) {
                --index.slots[static_cast<size_t>(slot)].shared;
            } else if (user->exclusive & bit) {
                index.slots[static_cast<size_t>(slot)].exclusive = nullptr;
            }
        }
        --index.users;
    }
    delete user;
    user = nullptr;
    if (index.users > 0) {
        return SQLITE_OK;
    }
    if (remove) {
        unlink(index.path.c_str());
    }
    GiveBack(index);
    std::erase_if(indexes.all, [&](const auto& held) { return held.get() == &index; });
    return SQLITE_OK;
}

}  // namespace zentrox::services
