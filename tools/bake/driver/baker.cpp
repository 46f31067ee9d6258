/*
 * Works out which assets are out of date, bakes those and records the result in a ledger for the
 * next run. Sources become plans, taken from the previous ledger while their stamps hold; each
 * planned asset gets a key over its source and the code that bakes it, and an asset whose key or
 * files differ becomes a task. Tasks run on several threads, except those that read other assets'
 * outputs, which wait for the rest. Errors are gathered in the report, and any error keeps old
 * outputs from being removed.
 */
#include "bake/driver/baker.h"

#include <atomic>
#include <thread>

#include <fmt/format.h>

#include "bake/driver/cache.h"
#include "bake/driver/plan.h"
#include "bake/files.h"
#include "bake/kind.h"
#include "bake/yaml/source_library.h"

namespace zentrox::bake {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLedgerFile = ".ledger.json";
constexpr const char* kManifestFile = "manifest.json";
constexpr const char* kOwnProgram = "/proc/self/exe";

// The workers draw indices from one shared counter, so a slow item holds up only its own thread.
// The vector of jthreads joins them when it is destroyed, hence all work is done on return; `next`
// is declared before it and so outlives them. `work` has to catch its own exceptions, because one
// that leaves a thread ends the program.
template <typename Item, typename Work>
void InParallel(const std::vector<Item>& items, int threadCount, const Work& work) {
    std::atomic<size_t> next = 0;
    std::vector<std::jthread> threads;
    // Never more threads than items: 8 threads for 3 items start 3, a count of 0 still starts one,
    // and no items start none.
    for (size_t count = std::min<size_t>(std::max(threadCount, 1), items.size()); count > 0; --count) {
        threads.emplace_back([&] {
            for (size_t index = next++; index < items.size(); index = next++) {
                work(items[index]);
            }
        });
    }
}

/// Stands for the code in `places`. Where the sources are missing, or were edited after this program was built, they
/// do not describe it, and the program's own stamp is mixed in so that the shared cache is not poisoned.
std::string CodeFingerprint(const fs::path& codeFolder, const std::vector<std::string>& places) {
    std::vector<fs::path> files;
    for (const std::string& place : places) {
        if (!fs::is_directory(codeFolder / place)) {
            files.push_back(codeFolder / place);
        }
        // For a place that is a single file, or is missing, this lists nothing, so the file is not
        // added twice.
        for (const std::string& file : ListFiles(codeFolder / place)) {
            files.push_back(codeFolder / place / file);
        }
    }
    std::string code;
    for (const fs::path& file : files) {
        const bool isCompiled = file.extension() == ".cpp" || file.extension() == ".h";
        // Existence is tested first because last_write_time throws for a missing file. Files that
        // are not compiled in count by their bytes, whatever their time.
        const bool isInUse =
            fs::exists(file) && (!isCompiled || fs::last_write_time(file) <= fs::last_write_time(kOwnProgram));
        if (isInUse) {
            code += ReadBytes(file);
        } else {
            static const std::string kProgramStamp = FileStamp(kOwnProgram);
            code += kProgramStamp;
        }
    }
    return Fingerprint(code);
}

// Leaves the file and its write time alone when the bytes are the same.
void WriteIfChanged(const fs::path& file, const std::string& bytes) {
    if (!fs::exists(file) || ReadBytes(file) != bytes) {
        WriteBytes(file, bytes);
    }
}

// A missing or unreadable ledger counts as an empty one: everything is planned anew and no asset
// is current, but outputs of earlier runs are then unknown and are not removed.
Ledger ReadLedger(const fs::path& file) {
    try {
        return nlohmann::json::parse(ReadBytes(file)).get<Ledger>();
    } catch (const std::exception&) {
        return {};
    }
}

class Baker {
public:
    explicit Baker(const BakeOptions& options)
        : _options(options),
          _library(options.contentFolder),
          _cache(options.cacheFolder),
          _previous(ReadLedger(options.outputFolder / kLedgerFile)) {}

    BakeReport Run() {
        PlanSources();
        const std::vector<Task> tasks = FindTasks();
        _taskCount = tasks.size();

        std::vector<Task> early;
        std::vector<Task> late;
        for (const Task& task : tasks) {
            (task.kind->readsBakedAssets ? late : early).push_back(task);
        }
        // These run in any order, as none of them reads what another bakes.
        InParallel(early, _options.threadCount, [this](const Task& task) { Perform(task); });
        WriteManifest();
        // The late ones read baked outputs, so they are left out when an early bake or the
        // manifest failed. They are then missing from the new ledger and come up again in the next
        // run.
        if (_report.errors.empty()) {
            std::ranges::for_each(late, [this](const Task& task) { Perform(task); });
        }

        // Has to come before the ledger is written, since it may put old outputs back into it.
        RemoveStaleOutputs();
        WriteIfChanged(_options.outputFolder / kLedgerFile, nlohmann::json(_ledger).dump());
        if (_report.baked > 0) {
            _cache.Prune();
        }
        // The threads add errors in whatever order they finish; sorting makes the report the same
        // each time.
        std::ranges::sort(_report.errors);
        return _report;
    }

private:
    struct Task {
        std::string file;
        // An index rather than a pointer, because planning a file again replaces its list of
        // assets.
        size_t assetIndex;
        const Kind* kind;
        std::string key;
    };

    void PlanSources() {
        _ledger.plannerFingerprint = CodeFingerprint(_options.codeFolder, {"yaml", "driver"});
        const auto holds = [this](const auto& stamp) { return _library.StampOf(stamp.first) == stamp.second; };

        std::vector<std::string> changed;
        for (const std::string& file : _library.files()) {
            // Not planned by themselves. A source that uses such a file has its stamp among its
            // own, so an edit still reaches that source.
            if (file.ends_with(".part.yaml") || file.ends_with(".md")) {
                continue;
            }
            const auto old = _previous.plans.find(file);
            // An old plan is kept only if the planning code is the same and every file it was made
            // from has its old stamp.
            if (_previous.plannerFingerprint == _ledger.plannerFingerprint && old != _previous.plans.end() &&
                std::ranges::all_of(old->second.stamps, holds)) {
                _ledger.plans[file] = std::move(old->second);
            } else {
                changed.push_back(file);
            }
        }
        Plan(changed);
    }

    void Plan(const std::vector<std::string>& files) {
        // Expansion runs outside the lock; only storing the plan or the error is done under it.
        InParallel(files, _options.threadCount, [this](const std::string& file) {
            try {
                SourcePlan plan = PlanSource(_library, file);
                const std::lock_guard lock(_mutex);
                _ledger.plans[file] = std::move(plan);
            } catch (const std::exception& error) {
                const std::string place = (_library.folder() / file).string();
                // Errors that already name the file are passed on as they are, so that the path
                // does not appear twice.
                const bool isPlaced = std::string_view(error.what()).find(place) != std::string_view::npos;
                const std::lock_guard lock(_mutex);
                // Drops the remembered plan too. If it stayed, still without recipes, FindTasks
                // would ask for it again without end.
                _ledger.plans.erase(file);
                _report.errors.push_back(isPlaced ? error.what() : place + ": " + error.what());
            }
        });
    }

    /// The assets whose outputs are missing or out of date, with their recipes at hand.
    std::vector<Task> FindTasks() {
        std::vector<Task> tasks = ListOutdated();
        std::set<std::string> unexpanded;
        for (const Task& task : tasks) {
            // Plans from the previous ledger carry no recipes, so a source is expanded again only
            // once one of its assets has to be baked.
            if (!_ledger.plans[task.file].hasRecipes) {
                unexpanded.insert(task.file);
            }
        }
        if (unexpanded.empty()) {
            return tasks;
        }
        Plan({unexpanded.begin(), unexpanded.end()});
        // Listed afresh, because planning replaced assets that `_assetsById` points to and may
        // have dropped some. Each round leaves fewer plans without recipes, so this ends.
        return FindTasks();
    }

    std::vector<Task> ListOutdated() {
        // Both this and `_ledger.baked` are rebuilt from nothing, as the method may run several
        // times. The pointers hold until a plan is replaced.
        _assetsById.clear();
        for (const auto& [file, plan] : _ledger.plans) {
            for (const PlannedAsset& asset : plan.assets) {
                _assetsById.emplace(asset.id, &asset);
            }
        }

        std::vector<Task> tasks;
        _ledger.baked.clear();
        for (const auto& [file, plan] : _ledger.plans) {
            for (size_t index = 0; index < plan.assets.size(); ++index) {
                const PlannedAsset& asset = plan.assets[index];
                const Kind* kind = FindKind(asset.kindSuffix);
                // A kind that reads baked assets also depends on what its recipe mentions, so its
                // key has to change when they do.
                const std::string key = kind && kind->readsBakedAssets ? KeyWithMentions(asset) : Key(asset);
                const std::string name = asset.id + asset.kindSuffix;
                if (IsCurrent(name, key)) {
                    _ledger.baked[name] = _previous.baked[name];
                } else {
                    tasks.push_back({file, index, kind, key});
                }
            }
        }
        // Counted before any task has run, while the ledger holds nothing but entries carried
        // over.
        _report.unchanged = static_cast<int>(_ledger.baked.size());
        return tasks;
    }

    // The files are looked for as well as the key compared, so deleting an output is enough to
    // have it baked again.
    bool IsCurrent(const std::string& name, const std::string& key) const {
        const auto old = _previous.baked.find(name);
        const auto exists = [this](const std::string& output) { return fs::exists(_options.outputFolder / output); };
        return old != _previous.baked.end() && old->second.key == key &&
               std::ranges::all_of(old->second.outputs, exists);
    }

    std::string Key(const PlannedAsset& asset) {
        // Kept per kind, so the code is read once and not for each asset.
        std::string& code = _codeByKind[asset.kindSuffix];
        if (const Kind* kind = FindKind(asset.kindSuffix); kind && code.empty()) {
            code = CodeFingerprint(_options.codeFolder, kind->code);
        }
        return Fingerprint(asset.id + asset.kindSuffix + asset.sourceFingerprint + code);
    }

    // Follows mentions of mentions to any depth. `seen` ends cycles: if A mentions B and B
    // mentions A, each adds its key once. The walk's order comes from sorted mentions and plans,
    // not from pointer values, so the same content gives the same key in every run. Mentions that
    // match no asset add nothing.
    std::string KeyWithMentions(const PlannedAsset& root) {
        std::string keys;
        std::set<const PlannedAsset*> seen = {&root};
        for (std::vector pending = {&root}; !pending.empty();) {
            const PlannedAsset& asset = *pending.back();
            pending.pop_back();
            keys += Key(asset);
            for (const std::string& mention : asset.mentions) {
                // One id may belong to several assets of different kinds, and all of them count.
                for (auto [other, end] = _assetsById.equal_range(mention); other != end; ++other) {
                    if (seen.insert(other->second).second) {
                        pending.push_back(other->second);
                    }
                }
            }
        }
        return Fingerprint(keys);
    }

    void Perform(const Task& task) {
        const PlannedAsset& asset = _ledger.plans.at(task.file).assets[task.assetIndex];
        const fs::path sourceFile = _library.folder() / task.file;
        try {
            // Quick kinds skip the cache and are simply baked again.
            auto outputs = task.kind->isSlow ? _cache.Find(task.key) : std::nullopt;
            const bool isFromCache = outputs.has_value();
            if (!isFromCache) {
                const Job job{asset.id, asset.kindSuffix, sourceFile, Recipe(asset.recipe), _options.outputFolder};
                outputs = task.kind->bake(job);
                // Comes after the bake, which is what reads the keys, and before Keep, so that a
                // recipe refused here leaves nothing in the cache.
                job.recipe.RejectUnreadKeys();
                if (task.kind->isSlow) {
                    _cache.Keep(task.key, *outputs);
                }
            }
            Deliver(asset, task.key, *outputs, isFromCache);
        } catch (const std::exception& error) {
            // The id is added only where the file's name does not give it, as for one of several
            // assets in a source.
            const std::string which = asset.id == IdOf(task.file) ? "" : fmt::format(" ({})", asset.id);
            const std::lock_guard lock(_mutex);
            _report.errors.push_back(fmt::format("{}{}: {}", sourceFile.string(), which, error.what()));
        }
    }

    void Deliver(const PlannedAsset& asset, const std::string& key, const std::vector<Output>& outputs,
                 bool isFromCache) {
        // Held while writing and during the callback, so progress is reported by one thread at a
        // time and the counts only rise. If a write throws, the lock is released before Perform
        // takes it to record the error.
        const std::lock_guard lock(_mutex);
        BakedAsset baked{key, {}};
        for (const Output& output : outputs) {
            baked.outputs.push_back(asset.id + output.suffix);
            WriteBytes(_options.outputFolder / baked.outputs.back(), output.bytes);
        }
        // Set only after every output is written; an asset that failed halfway has no entry and
        // stays out of date.
        _ledger.baked[asset.id + asset.kindSuffix] = std::move(baked);
        ++(isFromCache ? _report.fromCache : _report.baked);
        if (_options.onProgress) {
            _options.onProgress(_report.baked + _report.fromCache, _taskCount, asset.id + asset.kindSuffix);
        }
    }

    // Runs between the two groups of tasks, with no workers alive, and so takes no lock. It lists
    // what is planned, whether or not its bake succeeded.
    void WriteManifest() {
        nlohmann::json bundles = nlohmann::json::object();
        std::map<std::string, std::string> definers;
        for (const auto& [file, plan] : _ledger.plans) {
            for (const PlannedAsset& asset : plan.assets) {
                const std::string place = (_library.folder() / file).string();
                // Plans are visited in order of file name, so the error lands on the later file
                // and names the earlier one.
                if (const auto [first, isNew] = definers.emplace(asset.id + asset.kindSuffix, file); !isNew) {
                    _report.errors.push_back(fmt::format("{}: {} also defines '{}'", place, first->second, asset.id));
                }
                if (asset.bundle.empty()) {
                    continue;
                }
                nlohmann::json& entry = bundles[asset.bundle][asset.nameInBundle];
                // A new entry starts as null. The same id listed twice under one name is accepted,
                // which lets two kinds of one asset share it.
                if (!entry.is_null() && entry != asset.id) {
                    _report.errors.push_back(fmt::format("{}: the bundle '{}' already lists {} as '{}'", place,
                                                         asset.bundle, entry.dump(), asset.nameInBundle));
                }
                entry = asset.id;
            }
        }
        WriteIfChanged(_options.outputFolder / kManifestFile, nlohmann::json{{"bundles", bundles}}.dump(1));
    }

    /// While any source is faulty the old files stay, marked as out of date, so that the game can still be run.
    void RemoveStaleOutputs() {
        std::set<std::string> wanted;
        for (const auto& [name, baked] : _ledger.baked) {
            for (const std::string& output : baked.outputs) {
                // Two assets writing one file would overwrite each other. The error added here
                // also stops the removal below.
                if (!wanted.insert(output).second) {
                    _report.errors.push_back(fmt::format("{}: another source also bakes to {}", name, output));
                }
            }
        }
        for (const auto& [name, baked] : _previous.baked) {
            for (const std::string& output : baked.outputs) {
                if (wanted.contains(output)) {
                    continue;
                }
                if (_report.errors.empty()) {
                    _report.removed += fs::remove(_options.outputFolder / output) ? 1 : 0;
                } else {
                    // If the asset has no entry in this run, this makes one with an empty key,
                    // which matches no fingerprint, so it will be baked again. The output stays on
                    // record for a later run to remove.
                    _ledger.baked[name].outputs.push_back(output);
                }
            }
        }
    }

    // A reference: the options must outlive the baker, as they do in BakeContent.
    const BakeOptions& _options;
    SourceLibrary _library;
    Cache _cache;
    Ledger _previous;
    Ledger _ledger;
    BakeReport _report;
    size_t _taskCount = 0;
    std::map<std::string, std::string> _codeByKind;
    std::multimap<std::string, const PlannedAsset*> _assetsById;
    // Guards `_ledger` and `_report` while InParallel's workers run.
    std::mutex _mutex;
};

}  // namespace

BakeReport BakeContent(const BakeOptions& options) { return Baker(options).Run(); }

}  // namespace zentrox::bake
