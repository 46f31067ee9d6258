#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace zentrox {
class Text;
class TextField;
}  // namespace zentrox

namespace zentrox::plexcore {

/// Masks the listed words with asterisks: in a name field as the player types, and in a text that shows a name. The
/// words come from "Senticaswords.txt" among the assets, separated by "、"; letter case counts, and a word is found
/// inside longer ones too.
class SensitiveWords : public Component {
public:
    static constexpr std::string_view kWordFile = "Senticaswords.txt";
    static constexpr std::string_view kSeparator = "、";

    /// Each listed word that occurs, in list order, becomes as many asterisks as it has characters.
    static std::string Mask(std::string text, const std::vector<std::string>& words);
    /// The words of a list file's text.
    static std::vector<std::string> ParseList(std::string_view text);

    void getlist();
    void changeName(const std::string& text);
    void OnValueChanged(const std::string& text);
    bool hasList() const { return SentiWords.has_value(); }
    /// For tests and screens that bring their own list.
    void SetWords(std::vector<std::string> words) { SentiWords = std::move(words); }

protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Routine LoadWWW();

    Ref<TextField> InputField;  ///< optional
    Ref<Text> nameinfo;         ///< optional
    std::optional<std::vector<std::string>> SentiWords;
};

}  // namespace zentrox::plexcore
