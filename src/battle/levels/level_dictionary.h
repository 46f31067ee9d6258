#pragma once

#include "framework/singletons/singleton_scriptable_object_ab.h"

namespace zentrox {

/// The catalogue of the campaign's stages and levels.
// TODO(campaign): the stages, and the computer's parameters for versus.
class LevelDictionary : public SingletonScriptableObjectAB<LevelDictionary> {
protected:
    void ListFields(FieldList&) override {}
};

}  // namespace zentrox
