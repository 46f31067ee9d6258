#pragma once

#include "engine/core/math/vector.h"
#include "framework/singletons/singleton_behaviour.h"

namespace zentrox {

class Text;

/// A one-line banner for news from the network, such as a player joining. The banner is its text's parent. Over a
/// battle it keeps to the top, clear of the fight; on the home menu, whose header and first row lie there, it moves
/// by `_menuOffset` into the band between the menu's rows and its panels.
class UINetworkMessage : public SingletonBehaviour<UINetworkMessage> {
public:
    /// Whether a message goes with the scene or outlasts it.
    enum class MessageType { Scene, Perisit };

    /// A positive time hides the banner after that many real seconds, unless another message has come by then: each
    /// message keeps its own time, however soon after the last it comes.
    void Set(std::string text, MessageType type, float seconds = 0);
    void SetMessageActive(bool active);

protected:
    void ListFields(FieldList& fields) override;
    Routine OnStartRoutine() override;

private:
    void OnSceneChange();
    Routine HideAfter(float seconds);
    /// Puts the banner where the scene in view leaves room for it.
    void Place();

    Ref<Text> _text;
    Vector2 _menuOffset;
    MessageType _type = MessageType::Scene;
    RoutineHandle _hiding;
};

}  // namespace zentrox
