#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace zentrox {

class Image;
class TextLocalizerBase;
class UIStageSel;
class uGuiPadSelection;

/// One stage's thumbnail.
class UIStageSelElement : public Component, public PointerListener {
public:
    void SetStage(int stage);
    void OnSelected();
    void OnPointerEnter(const PointerEvent& event) override;

protected:
    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;

private:
    Ref<UIStageSel> _stsel;
    Ref<Image> _image;
    Ref<TextLocalizerBase> _name;  ///< optional
    int _stage = 0;
};

/// The stages of the catalogue in two rows, to pick one from.
class UIStageSel : public Component {
public:
    /// The stages in a row.
    static int DIV_COUNT();

    /// Opens with the cursor on `current`.
    void Activate(int current, Callback<int> selected);
    void SetInputId(int pad);
    void FadeOut();

    void Selected(int stage);
    void OnHover(int stage);

    Callback<int> onHover;  ///< the stage under the cursor has changed

protected:
    void ListFields(FieldList& fields) override;

private:
    void Build();
    int GetCurrent() const;
    void OnCursorMoved(int);
    void UpdateCursor(int current);
    void UpdateName(int current);

    Ref<UIStageSelElement> _stagesel;  ///< the models of the two rows' thumbnails
    Ref<UIStageSelElement> _stagesel2;
    Ref<uGuiPadSelection> _padselection;
    Ref<TextLocalizerBase> _stageName;

    Callback<int> onSelected;
    bool _isBuilt = false;
    bool _done = false;
};

}  // namespace zentrox
