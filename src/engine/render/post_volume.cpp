/*
 * Works out the finishing settings that the enabled volumes add up to. One table pairs each
 * optional field of a profile with the plain field of the result, and both the field list and the
 * blending walk that table, so a setting missing from it would be neither listed nor blended.
 * Volumes join a shared set while they are enabled, and Blend reads that set anew on each call.
 */
#include "engine/render/post_volume.h"

#include "engine/render/active_set.h"

namespace zentrox {
namespace {

struct Setting {
    std::string_view name;
    std::optional<float> PostProfile::* change;
    float PostSettings::* value;
};

constexpr Setting kSettings[] = {
    {"exposure", &PostProfile::exposure, &PostSettings::exposure},
    {"bloom", &PostProfile::bloom, &PostSettings::bloom},
    {"bloomThreshold", &PostProfile::bloomThreshold, &PostSettings::bloomThreshold},
    {"temperature", &PostProfile::temperature, &PostSettings::temperature},
    {"saturation", &PostProfile::saturation, &PostSettings::saturation},
    {"contrast", &PostProfile::contrast, &PostSettings::contrast},
    {"vignette", &PostProfile::vignette, &PostSettings::vignette},
    {"focusDistance", &PostProfile::focusDistance, &PostSettings::focusDistance},
    {"depthOfField", &PostProfile::depthOfField, &PostSettings::depthOfField},
};

}  // namespace

void PostProfile::ListFields(FieldList& fields) {
    for (const Setting& setting : kSettings) {
        fields.Add(setting.name, this->*setting.change);
    }
}

void PostProfile::BlendInto(PostSettings& settings, float weight) const {
    for (const Setting& setting : kSettings) {
        if (const std::optional<float>& change = this->*setting.change) {
            // Starts from what earlier volumes left: a saturation of 1.06 blended towards 0.5 at a
            // weight of 0.5 becomes 0.78.
            settings.*setting.value = Lerp(settings.*setting.value, *change, weight);
        }
    }
}

REGISTER_COMPONENT(PostVolume);

void PostVolume::ListFields(FieldList& fields) {
    fields.Add("profile", _profile);
    fields.Add("weight", _weight);
    fields.Add("priority", _priority);
}

void PostVolume::OnEnable() { ActiveSet<PostVolume>::Add(*this); }

void PostVolume::OnDisable() { ActiveSet<PostVolume>::Remove(*this); }

PostSettings PostVolume::Blend() {
    std::vector<PostVolume*> volumes = ActiveSet<PostVolume>::List();
    // Later volumes are laid over earlier ones, so the highest priority has the last word. Equal
    // priorities keep the order of the list.
    std::ranges::stable_sort(volumes, {}, &PostVolume::_priority);

    PostSettings settings;
    for (const PostVolume* volume : volumes) {
        if (volume->_profile) {
            volume->_profile->BlendInto(settings, volume->_weight);
        }
    }
    return settings;
}

void PostVolume::SetSharedProfile(AssetRef<PostProfile> profile) {
    _profile = std::move(profile);
    // Makes the next call of profile() copy again; otherwise it would hand out the shared asset
    // for writing.
    _ownsProfile = false;
}

PostProfile& PostVolume::profile() {
    // The exchange sets the flag and tests its old value in one step. Without a profile the copy
    // starts empty and changes nothing.
    if (!std::exchange(_ownsProfile, true)) {
        _profile = std::make_shared<PostProfile>(_profile ? *_profile : PostProfile{});
    }
    return *_profile;
}

}  // namespace zentrox
