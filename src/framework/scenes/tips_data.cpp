#include "framework/scenes/tips_data.h"

#include "battle/stage/stage_dictionary.h"
#include "engine/render/texture.h"
#include "framework/localization/localization.h"
#include "framework/scenes/scene_manager.h"
#include "input/control_manager.h"
#include "touch/glyphs/button_strings.h"

namespace zentrox {
namespace {

/// The name of the picture, and of its bundle; empty when the scene is no stage.
std::string PictureOfStage(const std::string& scene) {
    const StageDictionary& stages = *StageDictionary::Instance();
    if (const auto* stage = stages.GetInfoByScene(scene)) {
        return stage->ssPath();
    }
    // The lessons and the practice arena are all set on the first stage.
    return scene.starts_with("vosk") && stages.stageCount() > 0 ? stages.GetStageInfo(0).ssPath() : "";
}

/// A tip that names controls has its words for each device, as the fight's hints and the controls page have them: the
/// pad's own names its buttons by placeholder, the keyboard's takes the keys of the left stick's two sides.
std::string WordsForDevice(const std::string& key) {
    switch (ControlManager::controlDevice()) {
        case eControlDevice::Pad:
            break;
        case eControlDevice::Touch:
            if (Localization::Has(key + "_TOUCH")) {
                return Localization::Get(key + "_TOUCH");
            }
            break;
        default:
            if (Localization::Has(key + "_KEYS")) {
                return Format(Localization::Get(key + "_KEYS"), ButtonStrings::GetButtonGlyph(eBUTTONS::LStickLeft),
                              ButtonStrings::GetButtonGlyph(eBUTTONS::LStickRight));
            }
    }
    return Localization::Get(key);
}

}  // namespace

std::string TipsData::Tips::KeyOf(int index) const {
    return Format(_tipsString, _randomRangeMin + index % std::max(randomCount(), 1));
}

std::string TipsData::Tips::GetText() const {
    if (randomCount() > 0) {
        return "TIPS\n" + GetText(tipsIndex++);
    }
    return Localization::Get(_tipsString.empty() ? Format("TIPS_{0}", _id) : _tipsString);
}

std::string TipsData::Tips::GetText(int index) const { return WordsForDevice(KeyOf(index)); }

std::string TipsData::Tips::GetTextM(int index) const { return Localization::Get(KeyOf(index) + "M"); }

std::optional<AssetLoad<AssetRef<Texture>>> TipsData::Tips::LoadSprite() {
    const std::string picture = _spriteName.empty() ? PictureOfStage(SceneManager::LevelName()) : _spriteName;
    if (picture.empty()) {
        return std::nullopt;
    }
    return _operation = Bundles::LoadAssetAsync<Texture>(_spriteName.empty() ? picture : _assetBundleName, picture);
}

void TipsData::Tips::ListFields(FieldList& fields) {
    fields.Add("_id", _id);
    fields.Add("_randomRangeMin", _randomRangeMin);
    fields.Add("_randomRangeMax", _randomRangeMax);
    fields.Add("_tipsString", _tipsString);
    fields.Add("_spriteName", _spriteName);
    fields.Add("_assetBundleName", _assetBundleName);
    fields.Add("_platforms", _platforms);
    fields.Add("_sprite", _sprite);
    fields.Add("_spriteColor", _spriteColor);
}

TipsData::Tips* TipsData::GetTip(int id) {
    const auto tip = std::ranges::find(_tips, id, &Tips::id);
    return tip == _tips.end() ? nullptr : &*tip;
}

void TipsData::ListFields(FieldList& fields) { fields.Add("_tips", _tips); }

}  // namespace zentrox
