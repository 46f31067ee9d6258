#pragma once

#include <span>

#include "engine/scene/component.h"

namespace zentrox {

class ModelViewer;
class RadarChartPolygonUGUI;
class TextLocalizerBase;
class UiRect;

/// The panel beside a picker that describes what is under the cursor: a radar chart with its values written out and,
/// on request, a turning model.
class UIDetail : public Component {
public:
    bool showModel() const { return _showModel; }
    void SetShowModel(bool show);
    /// Shows or hides the model, if the panel offers one and describes something.
    void ShowModel();

protected:
    /// One corner of the chart.
    struct Figure {
        float volume = 0;
        std::string text;
    };

    void ListFields(FieldList& fields) override;
    void ListActions(ActionList& actions) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override { ClearModel(); }

    virtual ModelViewer& modelViewerBase() = 0;
    virtual bool hasSubject() const = 0;
    virtual void LoadModel() = 0;
    virtual void ClearModel() = 0;

    /// Corners without a figure are drawn at 0 and left blank.
    void ShowFigures(std::span<const Figure> figures, bool showTexts);

    std::vector<Ref<TextLocalizerBase>> _texts;  ///< the corners' names

private:
    Ref<RadarChartPolygonUGUI> _raderChart;
    std::vector<Ref<TextLocalizerBase>> _textsValueDisp;

    bool modelViewer = true;  ///< it offers a model; the rest of these are needed only then
    Ref<UiRect> _viewerArea;
    Ref<SceneObject> _modelScreen;
    Ref<SceneObject> _loadingCircle;
    Ref<UiRect> modelViewButton;
    bool _showModel = false;
};

}  // namespace zentrox
