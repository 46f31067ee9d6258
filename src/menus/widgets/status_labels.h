#pragma once

#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Text;
class TextLocalizerBase;
class Toggle;
class uGuiPadSelection;

/// A bar that shows while assets are being downloaded.
class UIDownloadProgress : public Component {
public:
    /// From 0, which hides it, to 1.
    void Show(float progress);

protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    Ref<Transform> _gauge;
    Ref<SceneObject> _root;
    float _prev = 0;
};

/// Shows the game's version.
class UIVersion : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<Text> _text;
};

/// Shows the version of the battle regulation, once there is one.
class UIRegulation : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnFrame() override;

private:
    Ref<TextLocalizerBase> _text;
};

/// Keeps a text about the build from players.
class UIBuildInfo : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;

private:
    Ref<Text> _text;
};

/// Holds the panel of debug switches, in a scene that has one.
class UIDips : public SingletonBehaviour<UIDips> {
public:
    static Ref<uGuiPadSelection> Selection();

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Toggle> _toggle;
    Ref<uGuiPadSelection> _selection;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace zentrox
