#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/input/controllers/controller_map.h"

namespace zentrox {

/// A binding as content and saved maps write it. Names outlast a change in the list of actions; ids would not.
struct NamedBinding {
    std::string action;
    std::string element;  ///< the name of a `PadElement` or `MouseElement`, or a key's
    AxisRange range = AxisRange::Positive;
    Pole contribution = Pole::Positive;
    bool invert = false;

    void ListFields(FieldList& fields) {
        fields.Add("action", action);
        fields.Add("element", element);
        fields.Add("range", range);
        fields.Add("contribution", contribution);
        fields.Add("invert", invert);
    }
};

/// A game's actions, and what each type of controller binds to them until the player changes it.
class ControllerLayout : public DataAsset {
public:
    std::vector<std::string> actions;
    std::map<ControllerType, std::vector<NamedBinding>> defaults;

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("actions", actions);
        fields.Add("defaults", defaults);
    }
};

}  // namespace zentrox
