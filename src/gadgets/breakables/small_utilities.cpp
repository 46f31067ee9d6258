/*
 * Walks an object tree with a functor, and registers a stored callback as an action and a scatter
 * area's fields.
 */
#include "gadgets/breakables/small_utilities.h"

#include "engine/scene/actions.h"

namespace zentrox {

REGISTER_COMPONENT(OneAction);
REGISTER_COMPONENT(RandomizeDisposer);

// The children are read after Execute, so the walk sees the tree as the functor leaves it.
void Functor::RecursiveExecute(Transform& root, Functor& functor) {
    functor.Execute(root);
    for (const Ref<Transform>& child : root.children()) {
        RecursiveExecute(*child, functor);
    }
}

void OneAction::ListActions(ActionList& actions) { actions.Add("Action", this, &OneAction::Action); }

void RandomizeDisposer::ListFields(FieldList& fields) {
    fields.Add("_area", _area);
    fields.Add("_maxScale", _maxScale);
    fields.Add("_minScale", _minScale);
}

}  // namespace zentrox
