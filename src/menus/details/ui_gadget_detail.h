#pragma once

#include "framework/pools/object_array.h"
#include "menus/details/ui_detail.h"
#include "menus/viewers/model_viewer_gadget.h"

namespace zentrox {

class GadgetParameter;
class Image;
class Text;

/// Describes a gadget by its mass, reach, sharpness, swing and size, and by a line for each thing that is special.
class UIGadgetDetail : public UIDetail {
public:
    eGadgetType gadgetType() const { return _gadgetType; }
    void SetGadgetType(eGadgetType type);
    void AddDesc(const std::string& text, bool bullet);

protected:
    void ListFields(FieldList& fields) override;

    ModelViewer& modelViewerBase() override { return modelViewerGadget; }
    bool hasSubject() const override { return _gadgetType != eGadgetType::None; }
    void LoadModel() override { modelViewerGadget.LoadGadget(_gadgetType); }
    void ClearModel() override { modelViewerGadget.ClearGadget(); }

private:
    static std::array<Figure, 5> FiguresOf(const GadgetParameter& tuning);

    ObjectArray<Text>& descArray();
    void DescribeTraits(const GadgetParameter& tuning);
    void DescribeChart();

    Ref<TextLocalizerBase> _name;
    Ref<Image> _portrait;        ///< optional
    bool _showParamDesc = true;  ///< also the lesser traits, and what the chart means when there is no trait
    Ref<Text> _desc;             ///< the model of a line

    std::optional<ObjectArray<Text>> _descArray;
    ModelViewerGadget modelViewerGadget{*this};
    eGadgetType _gadgetType = eGadgetType::None;
};

}  // namespace zentrox
