#include "services/storage/gathered_log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <sqlite3.h>

#include "services/storage/log_index.h"
#include "services/storage/page_cache.h"

namespace zentrox::services {
namespace {

constexpr const char* kVfsName = "zentrox-gathered-log";
/// A frame's header: its page number, then the database's size in pages for the frame that commits, 0 otherwise.
constexpr int kFrameHeaderBytes = 24;
constexpr size_t kCommitSizeAt = 4;
/// What a transaction too large to keep in the writer's cache may gather before it is written all the same.
constexpr size_t kMostGatheredBytes = 4 * 1024 * 1024;

/// The system's file system writes less than 128 KiB at once.
constexpr size_t kMostInOneWrite = 64 * 1024;

sqlite3_vfs* gSystem = nullptr;
sqlite3_vfs gGathered;
sqlite3_io_methods gLogMethods;
sqlite3_io_methods gDatabaseMethods;

/// A write-ahead log: the system's file, and the bytes written since the last write that reached it, which follow
/// one another from `at` on.
struct LogFile {
    sqlite3_file base;
    sqlite3_file* system;
    std::string gathered;
    sqlite3_int64 at = 0;
    bool commitNext = false;  ///< the next write is the page of a frame that commits
};

/// A database: the system's file, with the log's index of this file system in place of the system's.
struct DatabaseFile {
    sqlite3_file base;
    sqlite3_file* system;
    const char* name;
    LogIndexUser* index = nullptr;
};

size_t SystemFileOffset() {
    return (std::max(sizeof(LogFile), sizeof(DatabaseFile)) + alignof(std::max_align_t) - 1) &
           ~(alignof(std::max_align_t) - 1);
}

sqlite3_file* SystemFileOf(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + SystemFileOffset());
}

LogFile& Log(sqlite3_file* file) { return *reinterpret_cast<LogFile*>(file); }

int Flush(LogFile& log) {
    if (log.gathered.empty()) {
        return SQLITE_OK;
    }
    int result = SQLITE_OK;
    for (size_t done = 0; done < log.gathered.size() && result == SQLITE_OK; done += kMostInOneWrite) {
        const size_t count = std::min(kMostInOneWrite, log.gathered.size() - done);
        result = log.system->pMethods->xWrite(log.system, log.gathered.data() + done, static_cast<int>(count),
                                              log.at + static_cast<sqlite3_int64>(done));
    }
    // A failed write fails the transaction that it belonged to, whose frames the log then ignores.
    log.gathered.clear();
    return result;
}

int LogWrite(sqlite3_file* file, const void* bytes, int count, sqlite3_int64 offset) {
    LogFile& log = Log(file);
    if (!log.gathered.empty() && offset != log.at + static_cast<sqlite3_int64>(log.gathered.size())) {
        if (const int result = Flush(log); result != SQLITE_OK) {
            return result;
        }
    }
    if (log.gathered.empty()) {
        log.at = offset;
    }
    log.gathered.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
    const bool commits = log.commitNext;
    log.commitNext = false;
    if (count == kFrameHeaderBytes) {
        uint32_t commitSize = 0;
        std::memcpy(&commitSize, static_cast<const char*>(bytes) + kCommitSizeAt, sizeof commitSize);
        log.commitNext = commitSize != 0;
    }
    // The commit is written before SQLite publishes it to readers and answers it.
    if (commits || log.gathered.size() >= kMostGatheredBytes) {
        return Flush(log);
    }
    return SQLITE_OK;
}

int LogClose(sqlite3_file* file) {
    LogFile& log = Log(file);
    const int flushed = Flush(log);
    const int closed = log.system->pMethods->xClose(log.system);
    log.~LogFile();
    return flushed != SQLITE_OK ? flushed : closed;
}

/// Hands a method of a `Wrapper` to the system's file that it wraps, as it is.
template <class Wrapper>
struct AsItIs {
    template <auto Method, class... Arguments>
    static int Call(sqlite3_file* file, Arguments... arguments) {
        sqlite3_file* const system = reinterpret_cast<Wrapper*>(file)->system;
        return (system->pMethods->*Method)(system, arguments...);
    }
};

/// Hands a method of a log to the system's file once what the log gathered is written.
struct AfterWhatIsGathered {
    template <auto Method, class... Arguments>
    static int Call(sqlite3_file* file, Arguments... arguments) {
        if (const int result = Flush(Log(file)); result != SQLITE_OK) {
            return result;
        }
        return AsItIs<LogFile>::Call<Method>(file, arguments...);
    }
};

/// The methods that a log and a database hand on alike, each through `Via`; the sector's size and the device's
/// traits are asked of the system's file as they are, since an error is no answer to either.
template <class Wrapper, class Via>
void HandOn(sqlite3_io_methods& methods) {
    methods.xRead = Via::template Call<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>;
    methods.xTruncate = Via::template Call<&sqlite3_io_methods::xTruncate, sqlite3_int64>;
    methods.xSync = Via::template Call<&sqlite3_io_methods::xSync, int>;
    methods.xFileSize = Via::template Call<&sqlite3_io_methods::xFileSize, sqlite3_int64*>;
    methods.xLock = Via::template Call<&sqlite3_io_methods::xLock, int>;
    methods.xUnlock = Via::template Call<&sqlite3_io_methods::xUnlock, int>;
    methods.xCheckReservedLock = Via::template Call<&sqlite3_io_methods::xCheckReservedLock, int*>;
    methods.xFileControl = Via::template Call<&sqlite3_io_methods::xFileControl, int, void*>;
    methods.xSectorSize = AsItIs<Wrapper>::template Call<&sqlite3_io_methods::xSectorSize>;
    methods.xDeviceCharacteristics = AsItIs<Wrapper>::template Call<&sqlite3_io_methods::xDeviceCharacteristics>;
}

DatabaseFile& Database(sqlite3_file* file) { return *reinterpret_cast<DatabaseFile*>(file); }

int DatabaseClose(sqlite3_file* file) {
    DatabaseFile& database = Database(file);
    UnmapLogIndex(database.index, false);
    const int closed = database.system->pMethods->xClose(database.system);
    database.~DatabaseFile();
    return closed;
}

/// Opens `name` with the system's file system into the space after the file of this one, which `wrap` then makes;
/// a file that the system could not open is left without methods, as SQLite expects.
template <class Wrapper>
int OpenWrapped(sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags,
                const sqlite3_io_methods* methods) {
    auto* wrapper = new (file) Wrapper{};
    wrapper->base.pMethods = nullptr;
    wrapper->system = SystemFileOf(file);
    const int result = gSystem->xOpen(gSystem, name, wrapper->system, flags, outFlags);
    if (result != SQLITE_OK || wrapper->system->pMethods == nullptr) {
        if (wrapper->system->pMethods != nullptr) {
            wrapper->system->pMethods->xClose(wrapper->system);
        }
        wrapper->~Wrapper();
        file->pMethods = nullptr;
        return result != SQLITE_OK ? result : SQLITE_CANTOPEN;
    }
    if constexpr (std::is_same_v<Wrapper, DatabaseFile>) {
        wrapper->name = name;
    }
    wrapper->base.pMethods = methods;
    return SQLITE_OK;
}

int LogOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    if (flags & SQLITE_OPEN_WAL) {
        return OpenWrapped<LogFile>(name, file, flags, outFlags, &gLogMethods);
    }
    if ((flags & SQLITE_OPEN_MAIN_DB) && name != nullptr) {
        return OpenWrapped<DatabaseFile>(name, file, flags, outFlags, &gDatabaseMethods);
    }
    return gSystem->xOpen(gSystem, name, file, flags, outFlags);
}

void Register() {
    // SQLite counts the memory it holds under one lock for the whole process, at every allocation and free, unless
    // told not to; this build of it has no per-connection lookaside, so each of its many small allocations took the
    // lock. Nothing here reads those counts.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    UseSparingPageCache();  // before SQLite starts, which finding its file system does
    gSystem = sqlite3_vfs_find(nullptr);
    gGathered = *gSystem;
    gGathered.zName = kVfsName;
    gGathered.szOsFile = static_cast<int>(SystemFileOffset()) + gSystem->szOsFile;
    gGathered.xOpen = LogOpen;
    gGathered.pNext = nullptr;

    gLogMethods = sqlite3_io_methods{};
    gLogMethods.iVersion = 1;  // the log's index is the database's
    gLogMethods.xClose = LogClose;
    gLogMethods.xWrite = LogWrite;
    HandOn<LogFile, AfterWhatIsGathered>(gLogMethods);

    gDatabaseMethods = sqlite3_io_methods{};
    gDatabaseMethods.iVersion = 3;
    gDatabaseMethods.xClose = DatabaseClose;
    gDatabaseMethods.xWrite = AsItIs<DatabaseFile>::Call<&sqlite3_io_methods::xWrite, const void*, int, sqlite3_int64>;
    HandOn<DatabaseFile, AsItIs<DatabaseFile>>(gDatabaseMethods);
    gDatabaseMethods.xShmMap = [](sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
        return MapLogIndex(Database(file).index, Database(file).name, region, size, extend != 0, memory);
    };
    gDatabaseMethods.xShmLock = [](sqlite3_file* file, int offset, int count, int flags) {
        return LockLogIndex(Database(file).index, offset, count, flags);
    };
    gDatabaseMethods.xShmBarrier = [](sqlite3_file*) { LogIndexBarrier(); };
    gDatabaseMethods.xShmUnmap = [](sqlite3_file* file, int remove) {
        return UnmapLogIndex(Database(file).index, remove != 0);
    };
    gDatabaseMethods.xFetch = AsItIs<DatabaseFile>::Call<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>;
    gDatabaseMethods.xUnfetch = AsItIs<DatabaseFile>::Call<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>;
    if (sqlite3_vfs_register(&gGathered, 0) != SQLITE_OK) {
        throw std::runtime_error("SQLite took no file system for its logs");
    }
}

}  // namespace

const char* GatheredLogVfs() {
    static std::once_flag registered;
    std::call_once(registered, Register);
    return kVfsName;
}

}  // namespace zentrox::services
