#pragma once

#include "creatures/tuning/unit_param.h"
#include "engine/assets/asset.h"
#include "gadgets/gadget_type.h"
#include "input/ai/ai_flags.h"

namespace zentrox {

/// One kind of level enemy: its growth values and how it thinks. What it leaves unset comes from its base.
class UnitParamObj : public DataAsset {
public:
    const UnitParam& unitParam() const;
    int aiLevel() const;
    AI_FLAGS aiFlags() const;
    int struggleCount() const { return _struggleCount; }
    eGadgetFlags gadgetFlags() const { return _gadgetFlags; }

    /// What the enemy is worth: the figure that it was given, or else `calcedSouls`.
    int souls() const { return _souls == kComputedSouls ? calcedSouls() : _souls; }
    int calcedSouls() const { return unitParam().calcedSouls(aiLevel()); }

protected:
    void ListFields(FieldList& fields) override;

private:
    static constexpr int kComputedSouls = -1;

    AssetRef<UnitParamObj> _baseParam;
    UnitParam _unitParam;
    int _aiLevel = 0;
    int _struggleCount = 0;
    AI_FLAGS _aiFlags{};
    eGadgetFlags _gadgetFlags{};
    int _souls = kComputedSouls;
};

}  // namespace zentrox
