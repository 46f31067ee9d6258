/*
 * Keeps the enabled listeners in order, so that when the current one is disabled, the one enabled
 * before it takes over.
 */
#include "engine/audio/audio_listener.h"

namespace zentrox {
namespace {

std::vector<Ref<AudioListener>> enabledListeners;

}  // namespace

REGISTER_COMPONENT(AudioListener);

Ref<AudioListener> AudioListener::current() { return enabledListeners.empty() ? nullptr : enabledListeners.back(); }

void AudioListener::OnEnable() { enabledListeners.emplace_back(this); }

void AudioListener::OnDisable() { std::erase(enabledListeners, this); }

}  // namespace zentrox
