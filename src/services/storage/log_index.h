#pragma once

namespace zentrox::services {

/// A connection's hold on the index of a database's write-ahead log.
struct LogIndexUser;

/// How long a process keeps a lock of the system on the log's index after it took it, while its connections go on
/// taking and giving back that lock among themselves.
inline constexpr int kLogIndexLeaseMicroseconds = 2000;

/// The index that SQLite keeps of a database's write-ahead log, in memory that every connection to the database
/// shares: the file beside the database ("-shm") mapped, and its eight locks, in the system's own layout and
/// locking, so that other programs' connections share the index with this one as ever. The connections of this
/// process take and give back the locks among themselves, under a mutex; the process takes a lock from the system
/// only when the one that it holds does not cover what a connection asks for, and gives it back no sooner than
/// the lease above after it took it. A connection that committed a transaction at a time had three locks of the
/// system taken and given back for each, six calls; another program now waits for a lock up to the lease longer.
/// These are the shared-memory methods of SQLite's file system, for the database's file `database`.
int MapLogIndex(LogIndexUser*& user, const char* database, int region, int regionBytes, bool extend,
                void volatile** memory);
int LockLogIndex(LogIndexUser* user, int offset, int count, int flags);
void LogIndexBarrier();
/// Ends `user`'s hold; the last user in the process gives the index back to the system, and removes its file when
/// `remove` says that no other connection uses it.
int UnmapLogIndex(LogIndexUser*& user, bool remove);

}  // namespace zentrox::services
