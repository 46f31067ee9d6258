// Password hashes, and the stand-in that a login without an account is checked against.

#include "services/accounts/secrets.h"

#include <argon2.h>
#include <gtest/gtest.h>

namespace zentrox::services {
namespace {

/// Everything of an encoded hash before its salt: the kind, the version and the cost.
std::string CostOf(const std::string& encoded) { return encoded.substr(0, encoded.rfind('$', encoded.rfind('$') - 1)); }

TEST(PasswordHasherTest, TheUnmatchableHashCostsWhatARealOneDoesAndMatchesNothing) {
    for (const PasswordCost cost : {PasswordCost{}, PasswordCost{.memoryKiB = 64, .passes = 3, .lanes = 2}}) {
        PasswordHasher hasher(cost, 1);
        const std::string real = hasher.Hash("s3cret-shell").value();
        const std::string unmatchable = hasher.Unmatchable();

        EXPECT_EQ(CostOf(unmatchable), CostOf(real));
        EXPECT_EQ(unmatchable.size(), real.size()) << unmatchable;
        EXPECT_NE(hasher.Unmatchable(), unmatchable);
        // A stand-in that Argon2 could not read would be refused before any hashing, and so answer sooner.
        EXPECT_EQ(argon2id_verify(unmatchable.c_str(), "s3cret-shell", 12), ARGON2_VERIFY_MISMATCH) << unmatchable;
        EXPECT_EQ(hasher.Verify(unmatchable, ""), false);
        EXPECT_EQ(hasher.Verify(real, "s3cret-shell"), true);
    }
}

}  // namespace
}  // namespace zentrox::services
