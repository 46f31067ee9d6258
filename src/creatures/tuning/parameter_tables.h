#pragma once

#include <string>
#include <vector>

#include "creatures/creature_type.h"
#include "creatures/tuning/pc_parameter.h"
#include "framework/singletons/singleton_scriptable_object.h"

namespace zentrox {

/// Torque and damper factors by link, for creatures whose own tables are missing or too short.
class PCDefaultParameter : public Velquor::SingletonScriptableObject<PCDefaultParameter> {
public:
    static PCDefaultParameter* Instance() { return Load("PCDefaultParameter"); }

    std::vector<float> _legDamper;
    std::vector<float> _armDamper;
    std::vector<float> _legTorque;
    std::vector<float> _armTorque;

protected:
    void ListFields(FieldList& fields) override;
};

/// Tuning records by kind of creature, for comparing them side by side.
class ParameterTable : public DataAsset {
public:
    struct ParameterElement {
        void ListFields(FieldList& fields);

        eCreatureType _creature{};
        AssetRef<PCParameter> _parameter;
    };

    /// Null when the table lacks that kind.
    const ParameterElement* GetData(eCreatureType creature) const;

protected:
    void ListFields(FieldList& fields) override;

private:
    std::vector<ParameterElement> _data;
};

/// Rows imported from a balancing spreadsheet.
class PCParametor_Sheet : public DataAsset {
public:
    struct Row {
        void ListFields(FieldList& fields);

        std::string Name;
        double HP = 0;
        double SPEED = 0;
    };

    std::vector<Row> param;

protected:
    void ListFields(FieldList& fields) override;
};

}  // namespace zentrox
