#pragma once

namespace zentrox::services {

/// Puts SQLite's own page cache behind one that spares a commit its pass through the whole cache: SQLite drops the
/// pages past the database's end at every commit, and goes through every page it caches to do so whenever a page has
/// ever been numbered past that end, which a split of a tree's page does each time it renumbers its pages through a
/// number beyond the file. The pass is now made only when a cached page may still be numbered there. Takes effect
/// only before SQLite first starts in the process; false when it had started already.
bool UseSparingPageCache();

}  // namespace zentrox::services
