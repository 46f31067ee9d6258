/*
 * Answers name lookups from a map listed as a field, without building a `std::string` for the
 * search.
 */
#include "engine/ui/sprite.h"

namespace zentrox {

Sprite SpriteSet::Find(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

void SpriteSet::ListFields(FieldList& fields) { fields.Add("sprites", _sprites); }

}  // namespace zentrox
