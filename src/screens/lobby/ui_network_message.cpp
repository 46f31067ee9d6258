/*
 * Shows one line of network news and takes it down by timer, by scene change or on request. Set
 * and OnSceneChange both go through Place, so the banner suits the scene in view.
 */
#include "screens/lobby/ui_network_message.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "framework/scenes/scene_manager.h"
#include "framework/settings/vosk_game_system.h"

namespace zentrox {

REGISTER_COMPONENT(UINetworkMessage);

void UINetworkMessage::ListFields(FieldList& fields) {
    fields.Add("_text", _text);
    fields.Add("_menuOffset", _menuOffset);
}

Routine UINetworkMessage::OnStartRoutine() {
    co_await Until(SceneManager::isExists);
    SceneManager::Instance()->onSceneChange.Subscribe(this, &UINetworkMessage::OnSceneChange);
}

void UINetworkMessage::Set(std::string text, MessageType type, float seconds) {
    _text->SetText(std::move(text));
    Place();
    SetMessageActive(true);
    _type = type;
    // A player who joins and leaves within the news' time would otherwise have the leaving hidden with the joining.
    _hiding.Stop();
    // At zero no timer starts, and the banner stays until a scene change or SetMessageActive ends
    // it. With 3 seconds each, news at 0 s and at 2 s goes down at 5 s, not at 3.
    if (seconds > 0) {
        _hiding = StartRoutine(HideAfter(seconds));
    }
}

void UINetworkMessage::SetMessageActive(bool active) { _text->object().parent()->SetActive(active); }

void UINetworkMessage::OnSceneChange() {
    if (_type == MessageType::Scene) {
        SetMessageActive(false);
    }
    Place();
}

void UINetworkMessage::Place() {
    if (const Ref<UiRect> banner = _text->object().parent()->GetComponent<UiRect>()) {
        banner->SetOffset(SceneManager::LevelName() == VoskGameSystem::selectorSceneName ? _menuOffset : Vector2{});
    }
}

Routine UINetworkMessage::HideAfter(float seconds) {
    // Real time, so the banner also goes while the battle is paused.
    co_await RealSeconds(seconds);
    SetMessageActive(false);
}

}  // namespace zentrox
