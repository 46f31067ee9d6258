#pragma once

#include "engine/scene/component.h"
#include "framework/localization/language.h"

namespace zentrox {

class Text;

/// As it is enabled, shows an object in some languages and hides it in the others.
class LanguageObject : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;

private:
    std::vector<eLanguage> _languages;
    Ref<SceneObject> _target;
};

/// As it is enabled, lets a text shrink to fit in the languages that need it.
class LanguageSpecificTextSettings : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnEnable() override;

private:
    struct Settings {
        void ListFields(FieldList& fields);

        AvailableLanguage _language{};
        bool _bestFit = false;
    };

    std::vector<Settings> _settings;
    Ref<Text> _text;  ///< by default that of its own object
};

}  // namespace zentrox
