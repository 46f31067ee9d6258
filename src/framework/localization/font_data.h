#pragma once

#include "engine/assets/asset.h"
#include "engine/ui/text/font.h"

namespace zentrox {

/// The fonts of one language, by slot.
class FontDataObject : public DataAsset {
public:
    /// Slots wrap around.
    Font GetFont(int fontIndex) const { return _fonts.at(fontIndex % fontCount()); }
    int fontCount() const { return static_cast<int>(_fonts.size()); }

protected:
    void ListFields(FieldList& fields) override { fields.Add("Font", _fonts); }

private:
    std::vector<Font> _fonts{Font::Body};
};

}  // namespace zentrox
