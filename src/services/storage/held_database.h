#pragma once

#include <cstddef>

#include <sqlite3.h>

namespace zentrox::services {

/// The bytes a held database file keeps in front of the system's file, which follows it in the same allocation.
size_t HeldDatabaseHeaderBytes();

/// Opens a main database file through `system` for a process that holds the file for itself: the first opening takes
/// a lock that the kernel keeps on the byte range SQLite locks, so that another process is refused (this file system)
/// or finds the database busy (SQLite's own), and the lock goes with the process however it ends. Every connection
/// of the process then takes the file's locks and those of the log's index among themselves, in memory, without a
/// call into the kernel; the log's index lives in the process's heap. SQLITE_BUSY when another process holds it.
int OpenHeldDatabase(sqlite3_vfs* system, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);

}  // namespace zentrox::services
