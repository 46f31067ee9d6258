/*
 * Turns a named effect into particles and a sound. The overloads of `CommonEffect` meet in the one
 * that takes a rotation: it finds the entry, may hand over to a fallback, checks the frame's
 * limit, then lets `Show` draw and `Play` choose a sound. Sounds end in `PlayOnNextSource`, which
 * needs the audio sources made in `OnStart`. `OnLateFrame` resets the counts behind the frame
 * limit. Effects from a peer take the same path, but without `onlineSend`, so they are not sent
 * back.
 */
#include "battle/effects/effects_manager.h"

#include "battle/effects/particle_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/particle_emitter.h"
#include "engine/scene/actions.h"
#include "framework/match/player_infos.h"
#include "framework/physics/layer_util.h"
#include "framework/pools/pool_manager.h"
#include "net/network_manager.h"
#include "online/match_messages.h"

namespace zentrox {
namespace {

/// The other team's sounds are deeper, so that a player can hear who is hitting.
constexpr float kEnemyPitch = 0.8f;

/// The last element serves the teams beyond the end.
template <class T>
const T& ForTeam(const std::vector<T>& elements, eTEAM_ID team) {
    // With two elements, team index 3 becomes 1, the last. The list must not be empty: `at` would
    // throw.
    return elements.at(std::min<size_t>(ToInt(team), elements.size() - 1));
}

}  // namespace

REGISTER_COMPONENT(EffectsManager);
REGISTER_COMPONENT(EffectsTrigger);

void EffectsManager::SoundInfo::ListFields(FieldList& fields) {
    fields.Add("_mineSE", _mineSE);
    fields.Add("_enemySE", _enemySE);
    fields.Add("_pitch", _pitch);
    fields.Add("_seInterval", _seInterval);
}

void EffectsManager::EffectInfo::ListFields(FieldList& fields) {
    SoundInfo::ListFields(fields);
    fields.Add("_disposedParticle", _disposedParticle);
    fields.Add("_prefab", _prefab);
    fields.Add("_constantParam", _constantParam);
    fields.Add("effectAxis", effectAxis);
    fields.Add("darkColor", darkColor);
    fields.Add("strengthSpeed", strengthSpeed);
    fields.Add("maxStrength", maxStrength);
    fields.Add("defaultScale", defaultScale);
    fields.Add("fallbackSpeed", fallbackSpeed);
    fields.Add("fallback", fallback);
    fields.Add("maxPerFrame", maxPerFrame);
    fields.Add("prepareCount", prepareCount);
    fields.Add("maxCount", maxCount);
}

void EffectsManager::CommonEnvEffet::ListFields(FieldList& fields) {
    fields.Add("effects", effects);
    fields.Add("_commonSound", _commonSound);
    fields.Add("count", count);
}

void EffectsManager::ListFields(FieldList& fields) {
    fields.Add("teamColor", teamColor);
    fields.Add("teamColorDark", teamColorDark);
    fields.Add("teamColorDark2", teamColorDark2);
    fields.Add("commonEffectsInfo", commonEffectsInfo);
    fields.Add("soundEffectsInfo", soundEffectsInfo);
    fields.Add("commonEnvEffects", commonEnvEffects);
    fields.Add("_audioMixerGroup", _audioMixerGroup);
}

void EffectsManager::OnStart() {
    for (int count = 0; count < NUM_SOURCES; ++count) {
        const Ref<AudioSource> source = SceneObject::Create("audio_sources", transform())->AddComponent<AudioSource>();
        source->SetSpatialBlend(defaultSpatialBlend);
        source->SetMinDistance(defaultMinDistance);
        source->SetMixer(_audioMixerGroup);
        audioSources.push_back(source);
    }
    for (const auto& [effect, info] : commonEffectsInfo) {
        // Entries shown by a shared emitter have no template to pool, so they are passed over.
        if (info.prepareCount > 0 && info._prefab) {
            PoolManager::Prepare(info._prefab, info.prepareCount, info.maxCount);
        }
    }
}

void EffectsManager::OnLateFrame() {
    for (auto& [effect, info] : commonEffectsInfo) {
        info.instanceCountPerFrame = 0;
    }
}

// Levels other than 0 and 1 all give the darkest list.
const std::vector<Color>& EffectsManager::GetColor(int darkLevel) const {
    if (darkLevel == 0) {
        return teamColor;
    }
    return darkLevel == 1 ? teamColorDark : teamColorDark2;
}

// With `Y` and a normal that points up there is no turn; with `X` and the same normal it is a
// quarter turn.
Quaternion EffectsManager::GetAxisRotation(const Vector3& normal, eAXIS axis) {
    if (axis == eAXIS::Z) {
        return Quaternion::FromTo(Vector3::forward, normal);
    }
    return Quaternion::FromTo(axis == eAXIS::Y ? Vector3::up : Vector3::right, normal);
}

EffectsManager::EffectInfo* EffectsManager::FindEffect(CommonEffets effect) {
    if (!isExists()) {
        return nullptr;
    }
    auto& table = InstanceIfExist()->commonEffectsInfo;
    const auto found = table.find(effect);
    // The pointer leads into the map itself, so callers can change the entry's counters and play
    // time. Map entries do not move when others are added.
    return found == table.end() ? nullptr : &found->second;
}

Ref<SceneObject> EffectsManager::CommonEffect(CommonEffets effect, const Vector3& position, const Quaternion& rotation,
                                              eTEAM_ID team, const EffectOptions& options) {
    EffectInfo* info = FindEffect(effect);
    if (!info) {
        return nullptr;
    }
    // An effect of no team is treated as the local player's own, in colour as in pitch.
    team = team == eTEAM_ID::UNDEF ? eTEAM_ID::P0 : team;
    // Both `None` and `Collide` mean that there is no fallback, since only values above `Collide`
    // pass. The fallback is a full request of its own and may fall back again by its own speed
    // limit; `forceFallback` is not handed on, so forcing goes down one step only.
    if (info->fallback > CommonEffets::Collide && (options.speed < info->fallbackSpeed || options.forceFallback)) {
        return CommonEffect(info->fallback, position, rotation, team,
                            {.speed = options.speed, .parent = options.parent});
    }
    // A `maxPerFrame` below 1 lifts the limit. A refused effect also stays silent and is not sent.
    if (info->maxPerFrame >= 1 && info->instanceCountPerFrame > info->maxPerFrame) {
        return nullptr;
    }
    ++info->instanceCountPerFrame;

    EffectsManager& manager = *InstanceIfExist();
    // With `strengthSpeed` 10 and `maxStrength` 1, a speed of 5 gives 0.5 and a speed of 30 is
    // held at 1. If `strengthSpeed` is 0, a positive speed divides to infinity and ends at
    // `maxStrength`.
    const float strength = options.speed == 0 ? 1 : Clamp(options.speed / info->strengthSpeed, 0, info->maxStrength);
    const Ref<SceneObject> shown = manager.Show(*info, position, rotation, team, strength, options);
    // The strength doubles as the volume, so a weak hit is also a quiet one.
    manager.Play(*info, position, strength, team, options.customAudio);
    if (options.onlineSend) {
        CommonEffectNetwork(effect, position, rotation, team);
    }
    return shown;
}

Ref<SceneObject> EffectsManager::Show(const EffectInfo& info, const Vector3& position, const Quaternion& rotation,
                                      eTEAM_ID team, float strength, const EffectOptions& options) const {
    const Color color = ForTeam(GetColor(info.darkColor), team);
    if (const Ref<ParticleEmitter> shared = info._disposedParticle) {
        // All uses share this emitter, so colour and size are written right before each emission;
        // otherwise the particle would take those of the previous use.
        if (!info._constantParam) {
            shared->settings().color = color;
            shared->settings().lifetime = strength;
            shared->settings().size = strength;
        }
        shared->transform().SetPose(position, rotation);
        shared->Emit(1);
        // Nothing is spawned on this path, so callers that want an object or a component get null.
        return nullptr;
    }

    const Quaternion authored = info._prefab->transform().localRotation();
    // The template is asked before the clone exists because the answer decides its rotation: with
    // a controller the wanted turn is applied on top of the authored one, without it the authored
    // rotation stands and `rotation` is ignored.
    const bool hasController = static_cast<bool>(info._prefab->GetComponent<ParticleController>());
    const Ref<SceneObject> shown = PoolManager::PopInstance(
        info._prefab, position, hasController ? rotation * authored : authored, options.parent, {}, info.maxCount);
    if (const Ref<ParticleController> controller = shown ? shown->GetComponent<ParticleController>() : nullptr) {
        // Always, or a clone would show the strength of its last use.
        controller->SetStrength(options.speed > 0 && info.strengthSpeed > 0 ? strength * info.defaultScale : 1);
        controller->SetColor(color);
        controller->componentPool = true;
    }
    return shown;
}

Ref<SceneObject> EffectsManager::CommonEffect(CommonEffets effect, const Vector3& position, const Vector3& normal,
                                              eTEAM_ID team, const EffectOptions& options) {
    const EffectInfo* info = FindEffect(effect);
    // The axis comes from the requested effect. If a fallback plays instead, it receives the
    // rotation already worked out here, not one for its own axis.
    return info ? CommonEffect(effect, position, GetAxisRotation(normal, info->effectAxis), team, options) : nullptr;
}

Ref<SceneObject> EffectsManager::CommonEffectOnGround(CommonEffets effect, const Vector3& position,
                                                      const Vector3& effectNormal, const Vector3& bodyNormal,
                                                      eTEAM_ID team, Ref<Transform> parent) {
    constexpr float kFarthestGround = 10;
    const RayHit ground = Physics::Raycast(position, -bodyNormal, kFarthestGround, Layer::MaskOf(Layer::kStage));
    // Only the stage layer is hit, so creatures in between do not catch the effect. When no ground
    // lies within reach, it shows at `position` itself. The ground's own normal is not used;
    // `effectNormal` sets the direction.
    return CommonEffect(effect, ground ? ground.point : position, effectNormal, team, {.parent = parent});
}

void EffectsManager::CommonEnvEffect(CommonEnvEffets effect, const Vector3& position, eTEAM_ID team) {
    if (!isExists() || !InstanceIfExist()->commonEnvEffects.contains(effect)) {
        return;
    }
    const CommonEnvEffet& info = InstanceIfExist()->commonEnvEffects.at(effect);
    ParticleEmitter& emitter = *ForTeam(info.effects, team);
    emitter.transform().SetPosition(position);
    emitter.Emit(info.count);
    // A `_commonSound` of `None` stays silent as long as the sound table has no entry for it.
    CommonSoundEffect(info._commonSound, position, team);
}

void EffectsManager::CommonSoundEffect(CommonSound sound, const Vector3& position, eTEAM_ID team, float volume) {
    if (const Ref<EffectsManager> manager = InstanceIfExist();
        manager && volume > 0 && manager->soundEffectsInfo.contains(sound)) {
        manager->Play(manager->soundEffectsInfo.at(sound), position, volume, team, nullptr);
    }
}

void EffectsManager::SoundEffect(const AssetRef<AudioClip>& clip, const Vector3& position) {
    SoundEffect(SoundEffectInfo{clip}, position);
}

// Goes straight to a source, so neither the repeat interval nor the deeper enemy pitch applies.
void EffectsManager::SoundEffect(const SoundEffectInfo& sound, const Vector3& position) {
    if (isExists()) {
        InstanceIfExist()->PlayOnNextSource(sound, position);
    }
}

void EffectsManager::Play(SoundInfo& sound, const Vector3& position, float volume, eTEAM_ID team,
                          const SoundEffectInfo* custom) {
    // The variant is drawn from `_mineSE`, so an empty list cannot play, not even with a custom
    // sound. The comparison includes equality: with an interval of 0, several hits at the same
    // moment still sound once. The initial minus infinity lets the first call through.
    if (sound._mineSE.empty() || Time::now() <= sound._prevSePlayTime + sound._seInterval) {
        return;
    }
    sound._prevSePlayTime = Time::now();

    const bool isEnemy = team != eTEAM_ID::P0;
    const size_t variant = _variety.Range(0, static_cast<int>(sound._mineSE.size()));
    // With three own sounds and one enemy sound, an enemy's variant 0 comes from `_enemySE`, while
    // 1 and 2 fall back to `_mineSE` and differ only in pitch.
    const std::vector<SoundEffectInfo>& variants =
        isEnemy && variant < sound._enemySE.size() ? sound._enemySE : sound._mineSE;
    // This is a copy, so the scaling below does not build up in the table from one play to the
    // next.
    SoundEffectInfo chosen = custom && custom->isValid() ? *custom : variants[variant];
    chosen._volume *= volume;
    chosen._pitch *= sound._pitch * (isEnemy ? kEnemyPitch : 1);
    PlayOnNextSource(chosen, position);
}

void EffectsManager::PlayOnNextSource(const SoundEffectInfo& sound, const Vector3& position) {
    if (audioSources.empty()) {
        return;
    }
    AudioSource& source = *audioSources[_audioSourceIndex];
    // After the tenth source the index returns to 0, so an eleventh sound takes over the first
    // source even if it is still playing.
    _audioSourceIndex = (_audioSourceIndex + 1) % audioSources.size();
    source.transform().SetPosition(position);
    source.SetClip(sound._audio);
    source.SetVolume(sound._volume);
    source.SetPitch(sound._pitch);
    source.Play();
}

void EffectsManager::CommonEffectNetwork(CommonEffets effect, const Vector3& position, const Quaternion& rotation,
                                         eTEAM_ID team) {
    if (!NetworkManager::isOnline()) {
        return;
    }
    MessageWriter writer = NetworkManager::StartMessage(eMsgTypeVosk::Effect);
    writer.WriteEnum(effect);
    writer.WriteVector3(position);
    writer.WriteQuaternion(rotation);
    // Locally `P0` is this player, but peers need a team that means the same everywhere. On the
    // game with network team `P1`, its own `P0` effect is written as `P1`; a receiver whose
    // network team is `P0` sees a different team and shows it as `P1`, the enemy.
    writer.WriteEnum(PlayerInfos::networkTeam() == eTEAM_ID::P1 ? OpposingTeam(team) : team);
    // A lost message costs no more than one missed effect, so delivery need not be guaranteed.
    NetworkManager::Instance()->Send(writer, eNetworkChannels::Unreliable);
}

void EffectsManager::RecvEffectNetwork(MessageReader& reader) {
    // The reads must keep the order of the writes in `CommonEffectNetwork`. An effect number
    // without an entry in the table shows nothing.
    const auto effect = reader.ReadEnum<CommonEffets>();
    const Vector3 position = reader.ReadBoundedVector3();
    const Quaternion rotation = reader.ReadRotation();
    const auto team = reader.ReadEnum<eTEAM_ID>();
    CommonEffect(effect, position, rotation, team == PlayerInfos::networkTeam() ? eTEAM_ID::P0 : eTEAM_ID::P1);
}

void EffectsTrigger::ListFields(FieldList& fields) {
    fields.Add("_commonEffect", _commonEffect);
    fields.Add("_team", _team);
}

// The action uses default options: speed 0, and nothing is sent to peers.
void EffectsTrigger::ListActions(ActionList& actions) { actions.Add("Play", this, &EffectsTrigger::Play); }

}  // namespace zentrox
