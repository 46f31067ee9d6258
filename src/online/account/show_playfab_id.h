#pragma once

#include <string>

#include "engine/scene/component.h"

namespace zentrox {

class Text;

/// Shows the account id of the logged-in player.
class ShowPlayfabId : public Component {
protected:
    void ListFields(FieldList& fields) override;
    void OnStart() override;
    void OnFrame() override;

private:
    Ref<Text> _text;
    std::string _id;
};

}  // namespace zentrox
