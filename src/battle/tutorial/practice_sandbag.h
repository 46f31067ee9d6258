#pragma once

#include "creatures/creature_type.h"
#include "engine/scene/component.h"
#include "input/ai/input_ai.h"

namespace zentrox {

/// The practice arena's target: a creature of `_kind` that stands where this object is and only takes blows, with a
/// readout of the damage of each combo on it.
class PracticeSandbag : public Component {
public:
    Ref<CreatureBody> body() const { return _body; }

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;
    void OnDestroy() override;

private:
    void OnSpawned(Ref<SceneObject> creature);

    eCreatureType _kind = eCreatureType::Blue;
    Ref<SceneObject> _readout;  ///< a template of the practice panel
    Ref<CreatureBody> _body;
    InputAi::PracticeAiMode _modeBefore = InputAi::PracticeAiMode::NORMAL;
    bool _holdsStill = false;  ///< the arena's computer was stopped for the sandbag
};

}  // namespace zentrox
