#include "services/storage/page_cache.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#include <sqlite3.h>

namespace zentrox::services {
namespace {

sqlite3_pcache_methods2 gInner;

/// SQLite's cache and the highest number any of its pages may have: every number fetched, and those that pages were
/// renumbered to until they were renumbered away again.
struct SparingCache {
    sqlite3_pcache* inner = nullptr;
    unsigned highestFetched = 0;
    /// A split renumbers its pages through one number past the file's end at a time: a few places are plenty, and
    /// a renumbering that finds none free counts as fetched.
    std::array<unsigned, 4> renumbered{};
};

SparingCache& Cache(sqlite3_pcache* cache) { return *reinterpret_cast<SparingCache*>(cache); }

unsigned Highest(const SparingCache& cache) {
    return std::max(cache.highestFetched, *std::ranges::max_element(cache.renumbered));
}

sqlite3_pcache* Create(int pageSize, int extraSize, int purgeable) {
    auto* cache = new (std::nothrow) SparingCache;
    if (cache == nullptr) {
        return nullptr;
    }
    cache->inner = gInner.xCreate(pageSize, extraSize, purgeable);
    if (cache->inner == nullptr) {
        delete cache;
        return nullptr;
    }
    return reinterpret_cast<sqlite3_pcache*>(cache);
}

sqlite3_pcache_page* Fetch(sqlite3_pcache* cache, unsigned key, int create) {
    SparingCache& me = Cache(cache);
    sqlite3_pcache_page* page = gInner.xFetch(me.inner, key, create);
    if (page != nullptr && key > me.highestFetched) {
        me.highestFetched = key;
    }
    return page;
}

void Rekey(sqlite3_pcache* cache, sqlite3_pcache_page* page, unsigned from, unsigned to) {
    SparingCache& me = Cache(cache);
    gInner.xRekey(me.inner, page, from, to);
    for (unsigned& number : me.renumbered) {
        if (number == from) {
            number = 0;
        }
    }
    if (to <= me.highestFetched) {
        return;
    }
    const auto free = std::ranges::find(me.renumbered, 0u);
    if (free != me.renumbered.end()) {
        *free = to;
    } else {
        me.highestFetched = to;
    }
}

void Truncate(sqlite3_pcache* cache, unsigned limit) {
    SparingCache& me = Cache(cache);
    if (limit > Highest(me)) {
        return;  // no page is numbered at or past the limit
    }
    gInner.xTruncate(me.inner, limit);
    me.highestFetched = limit == 0 ? 0 : std::min(me.highestFetched, limit - 1);
    for (unsigned& number : me.renumbered) {
        if (number >= limit) {
            number = 0;
        }
    }
}

void Destroy(sqlite3_pcache* cache) {
    SparingCache* me = &Cache(cache);
    gInner.xDestroy(me->inner);
    delete me;
}

bool Install() {
    if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &gInner) != SQLITE_OK || gInner.xCreate == nullptr ||
        gInner.iVersion < 1) {
        return false;
    }
    sqlite3_pcache_methods2 methods = gInner;
    methods.iVersion = 1;
    methods.pArg = gInner.pArg;
    methods.xCreate = Create;
    methods.xCachesize = [](sqlite3_pcache* cache, int size) { gInner.xCachesize(Cache(cache).inner, size); };
    methods.xPagecount = [](sqlite3_pcache* cache) { return gInner.xPagecount(Cache(cache).inner); };
    methods.xFetch = Fetch;
    methods.xUnpin = [](sqlite3_pcache* cache, sqlite3_pcache_page* page, int discard) {
        gInner.xUnpin(Cache(cache).inner, page, discard);
    };
    methods.xRekey = Rekey;
    methods.xTruncate = Truncate;
    methods.xDestroy = Destroy;
    methods.xShrink = [](sqlite3_pcache* cache) { gInner.xShrink(Cache(cache).inner); };
    return sqlite3_config(SQLITE_CONFIG_PCACHE2, &methods) == SQLITE_OK;
}

}  // namespace

bool UseSparingPageCache() {
    static std::once_flag installed;
    static bool used = false;
    std::call_once(installed, [] { used = Install(); });
    return used;
}

}  // namespace zentrox::services
