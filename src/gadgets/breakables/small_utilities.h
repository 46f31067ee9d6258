#pragma once

#include "engine/scene/component.h"
#include "gadgets/box.h"

namespace zentrox {

/// An operation on every object of a tree.
class Functor {
public:
    virtual ~Functor() = default;

    /// Parents come before their children.
    static void RecursiveExecute(Transform& root, Functor& functor);

    virtual void Execute(Transform& /*transform*/) {}
};

/// Lets a control or an animation call whatever its owner has stored.
class OneAction : public Component {
public:
    void Action() { action(); }

    Callback<> action;

protected:
    void ListActions(ActionList& actions) override;
};

/// Marks out an area in which props are to be strewn, for whoever dresses a stage.
class RandomizeDisposer : public Component {
protected:
    void ListFields(FieldList& fields) override;

private:
    Box _area;
    float _maxScale = 2;
    float _minScale = 1;
};

}  // namespace zentrox
