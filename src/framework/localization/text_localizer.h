#pragma once

#include "engine/core/math/color.h"
#include "framework/localization/ui_localizer.h"

namespace zentrox {

class Text;
enum class LocalizedTextKey;

/// A localised text, as screens hold one. A text that a screen sets stays until the language changes; without a key
/// it stays for good.
class TextLocalizerBase : public UILocalizer {
public:
    const std::string& text();
    void SetText(std::string text);
    Color color();
    void SetColor(Color color);
    /// False, and not to be set, while there is no text to show.
    bool textEnabled();
    void SetTextEnabled(bool enabled);

    /// The one named in the content, or else that of its own object.
    Ref<Text> element();

protected:
    void ListFields(FieldList& fields) override;
    /// A negative slot keeps the text's own font.
    void ApplyFont(int slot);

private:
    Ref<Text> _text;
};

/// Shows the text of one of the keys that code knows. Its text is hidden while it is disabled.
class TextLocalizer : public TextLocalizerBase {
public:
    LocalizedTextKey Key{};

protected:
    void ListFields(FieldList& fields) override;
    void Localize() override;
    void OnEnable() override;
    void OnDisable() override { SetTextEnabled(false); }

private:
    int fontIndex = -1;
};

/// Shows the text of a key given by name, if it is given one.
class TextLocalizerString : public TextLocalizerBase {
public:
    /// Shows another key's text, now and in every later language.
    void SetKey(std::string key);

protected:
    void ListFields(FieldList& fields) override;
    void Localize() override;

private:
    std::string Key;
    int _font = -1;
};

/// The same, and it also sets the text's size and hides the text while it is disabled.
class TextLocalizerTMP : public TextLocalizerString {
protected:
    void ListFields(FieldList& fields) override;
    void Localize() override;
    void OnEnable() override;
    void OnDisable() override { SetTextEnabled(false); }

private:
    float _fontSize = 0;  ///< 0 keeps the text's own
};

}  // namespace zentrox
