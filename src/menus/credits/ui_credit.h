#pragma once

#include "engine/scene/component.h"
#include "framework/localization/language.h"
#include "framework/pools/object_array.h"
#include "framework/util/csv_reader.h"

namespace zentrox {

class ScrollView;
class TextLocalizerBase;
class UiRect;

/// One entry of the credits: a role or a heading, and the names under it.
class UICreditElement : public Component {
public:
    /// Shows the entry, as tall as its longer text; answers that height. Without names the label is a heading.
    float Set(const std::string& label, const std::string& names);

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<TextLocalizerBase> _label;
    Ref<TextLocalizerBase> _name;
    Ref<UiRect> _transform;
    Vector2 _defaultRect;  ///< the width, and the height of one line
    Vector2 _labelAlign;   ///< as the entry was made, for the entries that have names
};

/// The credits of the current language, then the libraries' licences. The left stick scrolls them; a finger or the
/// mouse drags them.
class UICredit : public Component {
public:
    /// The credit file of a language: Russian and Korean read the English one.
    static std::filesystem::path CreditPath(eLanguage language);
    float height() const { return _height; }

protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;
    void OnLateFrame() override;

private:
    void Build(const CsvReader& table);
    void AddLicence();

    Ref<UICreditElement> _creditElenent;
    Ref<UICreditElement> _licenceElenent;  ///< optional
    Ref<UiRect> _creditRect;
    Ref<ScrollView> _scroll;  ///< optional
    ObjectArray<UICreditElement> _creditElements;
    float _height = 0;
};

/// The credits after the campaign's ending, which roll by themselves and then return to the selector.
class UICreditEnding : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnLateFrame() override;

private:
    Ref<UiRect> _creditRect;
    float _scroolSpeed = 100;  ///< canvas units a second
    bool _done = false;
};

}  // namespace zentrox
