#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class ScrollView;
class TextLocalizerBase;

/// One item of the title news: its title, and a body that scrolls.
class UINewsElement : public Component {
public:
    void Set(const std::string& title, const std::string& body);
    Ref<ScrollView> scroll() const { return _rect; }
    /// Opens the store page. Where the build names none, the entry is no button.
    void OnClicked();

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;

private:
    Ref<TextLocalizerBase> _title;
    Ref<TextLocalizerBase> _body;
    Ref<ScrollView> _rect;
};

/// The title news of the account service, once the player is logged in. A pad's left face button shows and hides it.
class UINews : public Component {
public:
    /// Nothing until the news has come.
    void Toggle();
    bool newsLoaded() const { return _newsLoaded; }

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    Routine OnStartRoutine() override;
    void OnFrame() override;

private:
    void OnNews(std::optional<std::vector<std::pair<std::string, std::string>>> news);

    Ref<UINewsElement> _element;
    ObjectArray<UINewsElement> _elements;
    Ref<SceneObject> _bg;
    bool _newsLoaded = false;
};

}  // namespace zentrox
