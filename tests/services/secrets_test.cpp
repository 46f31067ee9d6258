// Password hashes, and the stand-in that a login without an account is checked against.

#include "services/accounts/secrets.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>
#include <vector>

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

TEST(RandomTest, NoThreadNorForkedProcessIsGivenTheSameBytesTwice) {
    // Enough draws of every size that each thread runs through its reserve several times.
    constexpr int kThreads = 4;
    constexpr int kDrawsEach = 2000;
    std::vector<std::vector<std::string>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kDrawsEach; ++i) {
                drawn[t].push_back(i % 3 == 0 ? NewToken() : RandomHex(i % 3 == 1 ? 8 : 600));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> seen;
    size_t count = 0;
    for (const auto& ofThread : drawn) {
        for (const std::string& hex : ofThread) {
            // Any 8 bytes given twice would show as the same 16 digits.
            for (size_t at = 0; at + 16 <= hex.size(); at += 16) {
                seen.insert(hex.substr(at, 16));
                ++count;
            }
        }
    }
    EXPECT_EQ(seen.size(), count);
    EXPECT_EQ(drawn[0][0].size(), 64U);

    // A forked process draws bytes of its own, not those left in the reserve it was forked with.
    NewToken();  // leaves the rest of this thread's reserve to be copied
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    if (child == 0) {
        const std::string token = NewToken();
        _exit(write(pipes[1], token.data(), token.size()) == static_cast<ssize_t>(token.size()) ? 0 : 1);
    }
    std::string fromChild(64, ' ');
    ASSERT_EQ(read(pipes[0], fromChild.data(), fromChild.size()), 64);
    waitpid(child, nullptr, 0);
    close(pipes[0]);
    close(pipes[1]);
    EXPECT_NE(fromChild, NewToken());
    EXPECT_EQ(drawn[0][1].size(), 16U);
    EXPECT_EQ(drawn[0][2].size(), 1200U);
}

TEST(DigestTest, EachThreadsDigestsAreTheKnownOnesHashAfterHash) {
    // Each thread keeps one digest context for all its hashes: every hash must start afresh, whatever came before.
    const std::pair<std::string, std::string> sha256[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    const auto check = [&] {
        for (int round = 0; round < 2; ++round) {
            for (const auto& [text, digest] : sha256) {
                EXPECT_EQ(Sha256Hex(text), digest) << text;
                EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
            }
        }
    };
    check();
    std::thread other(check);
    other.join();

    // A session's key is its token's time and then the SHA-256 of the whole token.
    const std::string token = NewSessionToken();
    ASSERT_EQ(token.size(), 64U);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(SessionKey(token), token.substr(0, 12) + Sha256Hex(token));
    EXPECT_NE(NewSessionToken().substr(12), token.substr(12));
}

}  // namespace
}  // namespace zentrox::services
