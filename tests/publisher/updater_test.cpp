/*
 * Runs the updater against the loopback server, from the version and address in its settings
 * folder, through the list of versions, to a patch downloaded together with its signature. The
 * patch is offered to the player, or refused, before anything is stored or run. Each test signs
 * with a fresh Ed25519 key whose public half goes into the publisher settings, so the signature
 * check is a real one. The patch is a shell script that leaves a marker file, which shows that it
 * ran.
 */
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text.h"
#include "framework/prefs/player_prefs_wrapper.h"
#include "publisher/publisher_settings.h"
#include "publisher/udm_updater.h"
#include "tests/publisher/loopback_server.h"

namespace zentrox::plexcore {
namespace {

/// A signing key of the test's own.
class SigningKey {
public:
    SigningKey() : _key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~SigningKey() { EVP_PKEY_free(_key); }
    // The key is freed in the destructor, so a copy would free it twice.
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    std::string publicPem() const {
        BIO* sink = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(sink, _key);
        char* data = nullptr;
        const long length = BIO_get_mem_data(sink, &data);
        // The data pointer leads into the sink's own buffer, so the text is copied before the sink
        // is freed.
        std::string pem(data, static_cast<size_t>(length));
        BIO_free(sink);
        return pem;
    }

    std::string Sign(std::string_view bytes) const {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        size_t length = 0;
        // Ed25519 hashes the message itself, so no digest is named, and it signs the whole message
        // in one call instead of piece by piece.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, _key);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        // Without an output buffer this call only reports the signature's length, and the next one
        // fills it.
        EVP_DigestSign(context, nullptr, &length, data, bytes.size());
        std::string signature(length, '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length, data, bytes.size());
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY* _key;
};

class UpdaterTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        UdmUpdater::settingsFolder = settings.path();
        settings.Write("version.txt", "1.0.0\n");
        // The slash and line break at the end test that the updater trims the address before it
        // appends its paths.
        settings.Write("url.txt", server.url() + "/\r\n");
        PublisherSettings::Get().patchPublicKey = key.publicPem();
        marker = settings.path() / "patched";
        // The script writes its first argument into the marker, so the marker shows both that it
        // ran and what it was given.
        patch = "#!/bin/sh\necho \"$1\" > '" + marker.string() + "'\n";
    }

    /// Serves a patch for 1.0.0 with this signature, and starts the updater.
    Ref<UdmUpdater> Start(const std::string& signature) {
        // Only the middle line is meant for 1.0.0. The first begins with the same characters but
        // names 1.0.00, and the last names an older version, so the folder must become
        // 1.0.0_1.0.1.
        server.Serve("/versions.txt", "1.0.00 1.0.9\n1.0.0 1.0.1\r\n0.9.0 1.0.1\n");
        server.Serve("/1.0.0_1.0.1/patch1.0.0_1.0.1.exe", patch);
        server.Serve("/1.0.0_1.0.1/patch1.0.0_1.0.1.exe.sig", signature);
        return Spawn();
    }

    Ref<UdmUpdater> Spawn() {
        // The base class has to be named, because this Spawn without parameters hides the one that
        // takes JSON.
        return EngineTest::Spawn(R"({
            "components": {"UdmUpdater": {"_okBut": "Ok"}},
            "children": {"Ok": {"components": {"Button": {}}}}
        })")
            ->GetComponent<UdmUpdater>();
    }

    TemporaryFolder settings;
    SigningKey key;
    std::filesystem::path marker;
    std::string patch;
};

TEST_F(UpdaterTest, ASignedPatchForThisVersionIsOfferedThenRun) {
    const Ref<UdmUpdater> updater = Start(key.Sign(patch));
    // A result ends the wait as well, so a failed download shows its message at once and not after
    // the timeout.
    ASSERT_TRUE(Await([&] { return updater->isAsking() || updater->result() != UdmUpdater::eResult::None; }));
    ASSERT_TRUE(updater->isAsking()) << updater->errorMassage();
    EXPECT_FLOAT_EQ(updater->downloadProgress(), 1);
    EXPECT_FALSE(std::filesystem::exists(UdmUpdater::patchFilePath())) << "nothing is stored before the player agrees";

    updater->Accept();
    ASSERT_TRUE(Await(Application::isQuitting));
    EXPECT_EQ(ReadFile(UdmUpdater::patchFilePath()), patch);
    // The patch writes its marker while the test looks: wait for its words, not only for the file.
    EXPECT_TRUE(Await([&] { return ReadFile(marker).value_or("").starts_with("/a/"); }, 5))
        << "the patch wrote \"" << ReadFile(marker).value_or("") << "\"";
}

TEST_F(UpdaterTest, ATamperedPatchIsRefusedLoggedAndNeitherOfferedStoredNorRun) {
    for (const bool withoutAsking : {false, true}) {
        if (withoutAsking) {
            // The second pass turns on updating without a question, which leaves the signature
            // check as the only thing between download and run.
            PlayerPrefsWrapper::SetInt(UdmUpdater::autoUpdatePrefsKey, 1);
        }
        // The signature is genuine and from the right key, but covers a longer text than the patch
        // served, so it must not match.
        const Ref<UdmUpdater> updater = Start(key.Sign(patch + "# one line more\n"));
        ASSERT_TRUE(Await([&] { return updater->result() != UdmUpdater::eResult::None || updater->isAsking(); }));
        EXPECT_EQ(updater->result(), UdmUpdater::eResult::Error);
        EXPECT_FALSE(updater->isAsking());
        EXPECT_FALSE(std::filesystem::exists(UdmUpdater::patchFilePath()));
        EXPECT_FALSE(Application::isQuitting());
    }
    EXPECT_EQ(CountLogged("does not carry a valid signature"), 2);
}

TEST_F(UpdaterTest, AListWithoutThisVersionNeedsNothingAndAServerThatFailsIsReported) {
    server.Serve("/versions.txt", "1.0.01 1.0.2\n");
    Ref<UdmUpdater> updater = Spawn();
    ASSERT_TRUE(Await([&] { return updater->result() != UdmUpdater::eResult::None; }));
    EXPECT_EQ(updater->result(), UdmUpdater::eResult::Unnecessary);

    // Nothing is served below this address, so the list is answered with 404. That gives Failed,
    // whereas a bad signature gives Error.
    settings.Write("url.txt", server.url() + "/missing");
    updater = Spawn();
    ASSERT_TRUE(Await([&] { return updater->result() != UdmUpdater::eResult::None; }));
    EXPECT_EQ(updater->result(), UdmUpdater::eResult::Failed);
}

TEST_F(UpdaterTest, WithoutItsServerAddressTheRunEndsAtOnceAndSaysSo) {
    std::filesystem::remove(settings.path() / "url.txt");
    // Unlike the shared Spawn this object has a detail text, the place where the updater names the
    // missing file.
    const Ref<UdmUpdater> updater = EngineTest::Spawn(R"({
        "components": {"UdmUpdater": {"_okBut": "Ok", "_detailText": "Detail"}},
        "children": {"Ok": {"components": {"Button": {}}}, "Detail": {"components": {"UiRect": {}, "Text": {}}}}
    })")
                                        ->GetComponent<UdmUpdater>();
    RunFrames(3);
    // A run that cannot start leaves no result behind, so the message is the sign of what
    // happened; no request goes out either.
    EXPECT_EQ(updater->result(), UdmUpdater::eResult::None);
    EXPECT_THAT(updater->object().transform().Find("Detail")->GetComponent<Text>()->text(),
                testing::HasSubstr("url.txt"));
    EXPECT_TRUE(server.asked().empty());
}

TEST(UpdaterLineTest, OnlyTheWholeFirstWordOfALineNamesTheVersionItUpgrades) {
    // The first word must equal the version, the second is the target, and the two joined by an
    // underscore name the folder on the server.
    EXPECT_EQ(UdmUpdater::PatchFolderFor("1.0.0 1.0.1", "1.0.0"), "1.0.0_1.0.1");
    EXPECT_EQ(UdmUpdater::PatchFolderFor("1.0.0 1.0.1\r", "1.0.0"), "1.0.0_1.0.1") << "a line break of another system";
    // "1.0.1" is how "1.0.10" begins, so a comparison by prefix would pick the wrong patch.
    EXPECT_EQ(UdmUpdater::PatchFolderFor("1.0.10 1.0.11", "1.0.1"), std::nullopt);
    EXPECT_EQ(UdmUpdater::PatchFolderFor("1.0.1", "1.0.1"), std::nullopt) << "nothing to upgrade to";
    // The target becomes part of the request path, so one with slashes and dots that climb out is
    // refused.
    EXPECT_EQ(UdmUpdater::PatchFolderFor("1.0.1 ../../x", "1.0.1"), std::nullopt)
        << "no way out of the server's folder";
}

}  // namespace
}  // namespace zentrox::plexcore
