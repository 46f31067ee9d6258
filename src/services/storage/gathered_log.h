#pragma once

namespace zentrox::services {

/// The name of a SQLite file system, over the system's own, that writes each transaction's frames of a
/// write-ahead log in one call rather than two for every page (a frame's header, then its page). Each commit is
/// written to the file before SQLite marks it committed, so that what a commit answered survives the process as
/// before; reads, syncs and every other use of the log first write what is gathered. A database's log index is
/// `log_index.h`'s. Registered on the first call.
const char* GatheredLogVfs();

}  // namespace zentrox::services
