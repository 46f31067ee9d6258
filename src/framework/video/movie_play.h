#pragma once

#include "engine/scene/component.h"

namespace zentrox {

class RawImage;

/// Holds the image that a movie is shown on, hidden until there is one.
class MoviePlay : public Component {
public:
    /// While set, the menu cursor ignores input.
    static inline bool isPlaying = false;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<RawImage> _image;
};

}  // namespace zentrox
