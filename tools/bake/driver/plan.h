#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bake/value.h"

namespace zentrox::bake {

class SourceLibrary;

/// One asset that a source defines.
struct PlannedAsset {
    std::string id;
    std::string kindSuffix;
    std::string bundle;  ///< empty when it is in none
    std::string nameInBundle;
    std::string sourceFingerprint;
    std::set<std::string> mentions;  ///< the texts in its recipe that may be ids of other assets

    Value recipe;  ///< not remembered between runs
};

/// What one source file defines. It holds for as long as the stamps do, so an unchanged file is not expanded again.
struct SourcePlan {
    std::map<std::string, std::string> stamps;  ///< of the source and everything it includes
    std::vector<PlannedAsset> assets;

    bool hasRecipes = false;  ///< false for a plan remembered from an earlier run
};

/// What was last baked for an asset.
struct BakedAsset {
    std::string key;  ///< stands for everything that the outputs were made from
    std::vector<std::string> outputs;
};

/// What one run leaves in the output folder for the next.
struct Ledger {
    std::string plannerFingerprint;
    std::map<std::string, SourcePlan> plans;  ///< by source file
    std::map<std::string, BakedAsset> baked;  ///< by id and kind suffix
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlannedAsset, id, kindSuffix, bundle, nameInBundle, sourceFingerprint, mentions)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SourcePlan, stamps, assets)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(BakedAsset, key, outputs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Ledger, plannerFingerprint, plans, baked)

/// Expands a source and splits it into its assets. Throws `BakeError`, naming the file.
SourcePlan PlanSource(SourceLibrary& library, const std::string& file);

}  // namespace zentrox::bake
