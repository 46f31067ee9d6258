#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace zentrox {

class Canvas;
class Control;

/// The rows of a menu list, cloned as they are needed from a model row that stays hidden.
template <class T>
class ObjectArray {
public:
    ObjectArray() = default;
    explicit ObjectArray(Ref<T> model) : _model(model) {}
    /// A list that cannot grow.
    explicit ObjectArray(std::vector<Ref<T>> elements) : _elements(std::move(elements)) {}

    const std::vector<Ref<T>>& elements() const { return _elements; }
    Ref<T>& operator[](int index) { return _elements.at(index); }
    Ref<T> operator[](int index) const { return _elements.at(index); }
    int Count() const { return static_cast<int>(_elements.size()); }
    int ActiveCount() const { return static_cast<int>(std::ranges::count_if(_elements, IsShown)); }

    /// Grows the list as far as `index`.
    Ref<T> Get(int index, bool activate = true) {
        if (_model) {
            _model->object().SetActive(false);
            while (Count() <= index) {
                _elements.push_back(Instantiate(_model, _model->transform().parent()));
            }
        }
        const Ref<T> element = _elements.at(index);
        if (activate) {
            element->object().SetActive(true);
        }
        return element;
    }

    /// Shows the first hidden element, or a new one.
    Ref<T> Add() { return Get(static_cast<int>(std::ranges::find_if_not(_elements, IsShown) - _elements.begin())); }

    /// Shows the first `count` elements and hides the rest.
    void SetActiveCount(int count) {
        for (int index = 0; index < std::max(count, Count()); ++index) {
            if (index < count) {
                Get(index);
            } else {
                _elements[index]->object().SetActive(false);
            }
        }
    }

    void Deactivate() { SetActiveCount(0); }

    /// Appends the first control of each element that is shown.
    void GetSelectables(std::vector<Ref<Control>>& controls) const {
        for (const Ref<T>& element : _elements) {
            if (IsShown(element)) {
                controls.push_back(element->template GetComponentInChildren<Control>());
            }
        }
    }

    /// Appends the first canvas of each element, shown or not.
    void GetCanvases(std::vector<Ref<Canvas>>& canvases) const {
        for (const Ref<T>& element : _elements) {
            canvases.push_back(element->template GetComponentInChildren<Canvas>(true));
        }
    }

private:
    static bool IsShown(const Ref<T>& element) { return element->object().activeSelf(); }

    Ref<T> _model;
    std::vector<Ref<T>> _elements;
};

}  // namespace zentrox
