/*
 * Fetches the settings shared by the whole title and serves them as booleans, numbers and platform
 * masks. RefleshOnlineValues asks for the values, and OnGetTitileDataSuccess keeps their text in
 * titleValues and acts at once on a few of them. The regulation comes in two steps: the title
 * value holds only a digest, and CheckRegulation downloads the text only if the encrypted local
 * copy does not fit it. GetNews is a separate chain of requests that first sets the language of
 * the profile.
 */
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "framework/localization/localization_data.h"
#include "framework/prefs/encryption.h"
#include "framework/prefs/file_util.h"
#include "framework/settings/builtin_settings.h"
#include "framework/util/util.h"
#include "online/account/playfab_account.h"
#include "online/regulation.h"

namespace zentrox {
namespace {

constexpr std::string_view kRegulationFile = "Regulation";

}  // namespace

void PlayfabAccount::RefleshOnlineValues() {
    _isTitleValueLoaded = LoginState::None;
    Log::Info("RefleshOnlineValues");
    if (!_service->IsLoggedIn()) {
        Log::Warning("The title values need a login");
        return;
    }
    services::GetTitleDataRequest request;
    // The enumerators have to run from 0 to NUM without gaps. Their names are the keys sent to the
    // service, so renaming one asks for a different title value.
    for (int key = 0; key < ToInt(eTitleValue::NUM); ++key) {
        request.keys.push_back(EnumName(static_cast<eTitleValue>(key)));
    }
    const int generation = _loginGeneration;
    _service->GetTitleData(
        request,
        [this, generation](const services::TitleDataResult& result) {
            if (generation == _loginGeneration) {
                OnGetTitileDataSuccess(result);
            }
        },
        [this](const services::ServiceError& error) {
            LogFailure(error, error.report);
            _isTitleValueLoaded = LoginState::HasError;
        });
}

void PlayfabAccount::OnGetTitileDataSuccess(const services::TitleDataResult& result) {
    Log::Info("OnGetTitileDataSuccess");
    // Names without an enumerator are skipped. A key missing from the answer keeps the text it had
    // in titleValues.
    for (const auto& [name, value] : result.data) {
        const std::optional<eTitleValue> key = EnumFromName<eTitleValue>(name);
        if (!key || *key == eTitleValue::NUM) {
            continue;
        }
        titleValues[ToInt(*key)] = value;
        Log::Info("{0}:{1}", name, value);
        if (*key == eTitleValue::REGULATION && !value.empty()) {
            CheckRegulation(value);
        } else if (*key == eTitleValue::DCHECK_PLATFROM) {
            // The number is checked against the 32-bit range before the cast. Text that is no
            // number or lies outside the range leaves the former mask in force.
            if (const std::optional<int64_t> mask = ParseInt(value); mask && *mask >= INT32_MIN && *mask <= INT32_MAX) {
                _disconneckCheckMask = static_cast<ePlafromMask>(*mask);
            }
        } else if (*key == eTitleValue::RANK_SEARCH_FILTER && !value.empty()) {
            // Parsed only as a test, with the result dropped. The filter is kept as text, and one
            // that does not parse leaves the previous filter in place.
            try {
                Json::Parse(value);
                _photonFilter = value;
            } catch (const DataError& error) {
                Log::Warning("The rank search filter is no JSON: {0}", error.what());
            }
        }
    }
    RefleshPrevBattleLog();
    RefleshRankMatchScore();
}

// A missing value is false. Any stored text other than "0" is true, an empty one included.
bool PlayfabAccount::GetTitleBool(eTitleValue key) const {
    const auto value = titleValues.find(ToInt(key));
    return value != titleValues.end() && value->second != "0";
}

// Gives 0 for a missing value, for text that is no number and for a number beyond 32 bits, so a
// caller cannot tell these from a stored 0.
int PlayfabAccount::GetTitleInt(eTitleValue key) const {
    const auto value = titleValues.find(ToInt(key));
    if (value == titleValues.end()) {
        return 0;
    }
    const std::optional<int64_t> number = ParseInt(value->second);
    return number && *number >= INT32_MIN && *number <= INT32_MAX ? static_cast<int>(*number) : 0;
}

bool PlayfabAccount::TitleMaskHasPlatform(eTitleValue key) const {
    const auto value = titleValues.find(ToInt(key));
    // A missing or unreadable mask ends as false, so the platform counts as not included.
    const std::optional<int64_t> mask = value == titleValues.end() ? std::nullopt : ParseInt(value->second);
    return mask && PlatformMask::Check(static_cast<ePlafromMask>(*mask));
}

// With VERSION at "120", build 119 is refused and build 120 passes. If the value is missing or
// unreadable, the limit is 0.
bool PlayfabAccount::isVersionOk() const {
    return BuiltinSettings::BuildVersion() >= GetTitleInt(eTitleValue::VERSION);
}

// The local copy is used only if it has the announced digest and can still be read as a
// regulation; otherwise the text is downloaded. The digest travels with the request, so the text
// is held against the one that caused the download.
void PlayfabAccount::CheckRegulation(const std::string& digest) {
    if (const std::optional<std::string> cached = GetSavedRegulation();
        cached && !cached->empty() && VqUtil::CalcMD5(*cached) == digest) {
        if (std::shared_ptr<const Regulation> regulation = Regulation::Read(*cached)) {
            Log::Info("GetRegulation is Same");
            Regulation::SetActiveRegulation(std::move(regulation));
            return;
        }
    }
    Log::Info("GetRegulation...");
    _service->GetTitleData(
        {.keys = {std::string(regulationDataKey)}},
        [digest](const services::TitleDataResult& result) { OnGetRegulationSuccess(result, digest); },
        [](const services::ServiceError& error) { Log::Warning("{0}", error.report); });
}

void PlayfabAccount::OnGetRegulationSuccess(const services::TitleDataResult& result, const std::string& digest) {
    for (const auto& [key, text] : result.data) {
        if (key != regulationDataKey) {
            continue;
        }
        Log::Info("RecvReg:{0}", text);
        // What is applied and cached must be what the digest names, and a regulation that can be read.
        if (VqUtil::CalcMD5(text) != digest) {
            Log::Warning("The regulation does not match its digest; the previous one stays");
            return;
        }
        std::shared_ptr<const Regulation> regulation = Regulation::Read(text);
        // A text that fits the digest but cannot be read is neither applied nor stored, and the
        // active regulation stays.
        if (!regulation) {
            return;
        }
        Regulation::SetActiveRegulation(std::move(regulation));
        // Stored only after both checks, so that the next start with the same digest can do
        // without the download.
        SetSavedRegulation(text);
    }
}

std::optional<std::string> PlayfabAccount::GetSavedRegulation() {
    const std::optional<std::string> stored = FileUtil::Load(kRegulationFile);
    // An empty file counts as no copy and is not handed to the decryption.
    if (!stored || stored->empty()) {
        return std::nullopt;
    }
    return Encryption::DecryptString(*stored);
}

void PlayfabAccount::SetSavedRegulation(const std::string& text) {
    FileUtil::Save(Encryption::EncryptString(text), kRegulationFile);
}

// Sets the language and then reads the news, the second request starting only when the first has
// succeeded. A failure of either gives the callback an empty optional, whereas an empty list means
// that the read worked and there was no news.
void PlayfabAccount::GetNews(
    std::function<void(std::optional<std::vector<std::pair<std::string, std::string>>>)> callback) {
    const auto answer = [callback](std::optional<std::vector<std::pair<std::string, std::string>>> news) {
        if (callback) {
            callback(std::move(news));
        }
    };
    // The news is written in each of the game's languages, so the profile asks for the player's own.
    const LocalizationData* texts = LocalizationData::Entity();
    // Falls back to the default language while the texts are absent or not ready, so the request
    // has a language tag in any case.
    const std::string language(LocalizationData::LanguageTag(
        texts && texts->isReady() ? texts->CurrentLanguage() : LocalizationData::DefaultLanguage));
    _service->SetProfileLanguage(
        {.entity = _entityKey, .language = language, .expectedVersion = 0},
        [this, answer](const services::Empty&) {
            _service->GetTitleNews(
                {},
                [answer](const services::TitleNewsResult& result) {
                    std::vector<std::pair<std::string, std::string>> news;
                    for (const services::NewsItem& item : result.news) {
                        news.emplace_back(item.title, item.body);
                    }
                    answer(std::move(news));
                },
                [this, answer](const services::ServiceError& error) {
                    PlayFabErrorHandler(error);
                    answer(std::nullopt);
                });
        },
        [this, answer](const services::ServiceError& error) {
            PlayFabErrorHandler(error);
            answer(std::nullopt);
        });
}

}  // namespace zentrox
