#include "publisher/sensitive_words.h"

#include "engine/assets/asset.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/routine.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text/utf8.h"

namespace zentrox::plexcore {

REGISTER_COMPONENT(SensitiveWords);

namespace {

constexpr uintmax_t kLargestList = 1 << 20;

}  // namespace

std::vector<std::string> SensitiveWords::ParseList(std::string_view text) {
    std::vector<std::string> words;
    for (size_t start = 0;;) {
        const size_t end = text.find(kSeparator, start);
        words.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return words;
        }
        start = end + kSeparator.size();
    }
}

std::string SensitiveWords::Mask(std::string text, const std::vector<std::string>& words) {
    const std::string original = text;
    for (const std::string& word : words) {
        if (word.empty() || original.find(word) == std::string::npos) {
            continue;
        }
        Log::Info("包含敏感词汇:{0},需要进行替换", word);
        text = ReplaceAll(std::move(text), word, std::string(DecodeUtf8(word).size(), '*'));
    }
    return text;
}

void SensitiveWords::ListFields(FieldList& fields) {
    fields.Add("InputField", InputField);
    fields.Add("nameinfo", nameinfo);
}

void SensitiveWords::OnStart() {
    getlist();
    if (InputField) {
        InputField->onChange.Subscribe(this, &SensitiveWords::OnValueChanged);
    }
}

void SensitiveWords::getlist() { StartRoutine(LoadWWW()); }

Routine SensitiveWords::LoadWWW() {
    const std::filesystem::path file = Assets::folder() / "streaming" / kWordFile;
    Log::Info("[SensitiveWords]{0}", file.filename().string());
    const std::optional<std::string> text = ReadFile(file, kLargestList);
    SentiWords = text ? ParseList(*text) : std::vector<std::string>{""};
    Log::Info("[SensitiveWords]{0} words", SentiWords->size());
    if (nameinfo) {
        changeName(nameinfo->text());
    }
    co_return;
}

void SensitiveWords::changeName(const std::string& text) {
    Log::Info("[SensitiveWords]changeName");
    if (!SentiWords || text.empty()) {
        return;
    }
    const std::string masked = Mask(text, *SentiWords);
    if (masked != text && nameinfo) {
        nameinfo->SetText(masked);
    }
}

void SensitiveWords::OnValueChanged(const std::string& text) {
    if (!SentiWords || !InputField) {
        return;
    }
    bool found = false;
    for (const std::string& word : *SentiWords) {
        found = found || (!word.empty() && text.find(word) != std::string::npos);
    }
    if (found) {
        // The masked text raises one more change, which finds nothing.
        InputField->SetText(Mask(InputField->text(), *SentiWords));
    }
}

}  // namespace zentrox::plexcore
