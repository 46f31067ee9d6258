/*
 * Runs the main settings page: it fills the rows from the stored settings, steps the row under the
 * cursor in each frame and hands the changes to the sound managers, Configure or LocalizationData.
 * A language may take time to load, so SwitchLanguage puts up a sign that OnLanguageLoaded takes
 * down, and while it is up neither another switch nor Fadeout goes through. Leaving takes two
 * steps: Fadeout sets a mark and starts the fade, then OnDisable saves and, if the mark is set,
 * destroys the root. Opening the key page disables this component without the mark, so the page
 * survives it.
 */
#include "menus/settings/ui_settings.h"

#include "battle/battle_manager.h"
#include "engine/ui/controls/slider.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_data.h"
#include "framework/localization/text_localizer.h"
#include "framework/prefs/player_prefs.h"
#include "framework/save/save_data_manager.h"
#include "framework/settings/configure.h"
#include "framework/sound/bgm_manager.h"
#include "framework/sound/sound_manager.h"
#include "menus/dialogs/ui_dialog_datalinkage.h"
#include "menus/settings/row_input.h"
#include "menus/widgets/ui_left_or_right.h"
#include "online/account/accounts.h"
#include "screens/lobby/ui_dialog_network.h"
#include "screens/lobby/ui_name_input.h"
#include "touch/cursor/pad_selection.h"

namespace zentrox {
namespace {

// SwitchLanguage relies on the values of AvailableLanguage running from 1 to this count without
// gaps.
constexpr int kLanguageCount = ToInt(eLanguage::Num);
constexpr float kKeyConfigOpeningSeconds = 1.1f;
constexpr int kDeclineButton = 1;

/// The language's name in English, but for the two Chinese scripts, which are named in their own.
std::string NameOf(AvailableLanguage language) {
    switch (language) {
        case AvailableLanguage::ChineseSimplified:
            return "简体中文";
        case AvailableLanguage::ChineseTraditional:
            return "繁體中文";
        default:
            return std::string(EnumName(language));
    }
}

// Both copies have to go, the stored one and the one SaveDataManager holds. If the second stayed,
// a later save could write the erased data back.
void EraseCurrentSlot() {
    PlayerPrefs::Delete(PlayerPrefs::saveDataIndex());
    SaveDataManager::Instance()->SetDefault();
}

}  // namespace

REGISTER_COMPONENT(UISettings);

void UISettings::ListFields(FieldList& fields) {
    fields.Add("_root", _root);
    fields.Add("_selectionRoots", _selectionRoots);
    fields.Add("_languageUI", _languageUI);
    fields.Add("_languageLoadingSign", _languageLoadingSign);
    fields.Add("_bgmSlider", _bgmSlider);
    fields.Add("_seSlider", _seSlider);
    fields.Add("_viveUI", _viveUI);
    fields.Add("_easyText", _easyText);
    fields.Add("_userNameText", _userNameText);
    fields.Add("_controllerText", _controllerText);
    fields.Add("_keyConfigRoot", _keyConfigRoot);
    fields.Add("_graphicRoot", _graphicRoot);
    fields.Add("_userNameInput", _userNameInput);
}

void UISettings::ListActions(ActionList& actions) {
    actions.Add("SetBgmVolume", this, &UISettings::SetBgmVolume);
    actions.Add("SetSeVolume", this, &UISettings::SetSeVolume);
    actions.Add("EasyOnOff", this, &UISettings::EasyOnOff);
    actions.Add("StartNameInput", this, &UISettings::StartNameInput);
    actions.Add("ToKeyConfig", this, &UISettings::ToKeyConfig);
    actions.Add("ToGraphics", this, &UISettings::ToGraphics);
    actions.Add("ClearSavedata", this, &UISettings::ClearSavedata);
    actions.Add("Fadeout", this, &UISettings::Fadeout);
}

void UISettings::OnEnable() {
    // Starts from the language in force, because OnDisable applies _nextLanguage even when the row
    // was not touched.
    _nextLanguage = LocalizationData::Entity()->CurrentLanguage();
    RefleshControllerText();
    UpdateUserName();
}

void UISettings::OnStart() {
    _padsel = GetComponent<uGuiPadSelection>();
    for (const eConfigure row : {eConfigure::EasyControl, eConfigure::Accounts}) {
        HideRow(row);
    }
    // ToKeyConfig uses _keyConfigRoot without a check, so a layout that has no such page must not
    // offer the row.
    if (!_keyConfigRoot) {
        HideRow(eConfigure::KeyConfig);
    }
    if (BattleManager::isExists()) {
        HideRow(eConfigure::UserName);
        HideRow(eConfigure::Language);
    }

    // Without a manager the slider keeps the value its layout gave it. The silent setter is used
    // because this copies the volume in force and is not a choice to apply.
    if (BgmManager::isExists()) {
        _bgmSlider->SetValueSilently(BgmManager::Instance()->masterVolume());
    }
    if (SoundManager::isExists()) {
        _seSlider->SetValueSilently(SoundManager::Instance()->masterVolume());
    }
    UpdateLanguage();
    UpdateVib();
    RefleshEasy();

    // Subscribed after the rows have their first values, so that filling them cannot pass for a
    // change by the player.
    _languageUI->onChange.Subscribe(this, &UISettings::SwitchLanguage);
    _viveUI->onChange.Subscribe(this, [this](int) { VibOnOff(); });
}

void UISettings::HideRow(eConfigure row) {
    // Row numbers index _selectionRoots, and a layout may list fewer rows than eConfigure has.
    // With six roots, Accounts is 8, which is not below 6, and nothing is done. std::ssize is
    // signed, so the comparison with an int mixes no signs.
    if (ToInt(row) < std::ssize(_selectionRoots)) {
        _selectionRoots[ToInt(row)]->SetActive(false);
    }
}

void UISettings::OnFrame() {
    // While the linkage dialog takes input, left and right belong to it and must not move the row
    // behind it.
    if (!_padsel->isActive() || UIDialogDatalinkage::isInputing()) {
        return;
    }
    switch (eConfigure{_padsel->currentIndex()}) {
        case eConfigure::Language:
            _languageUI->Step(RowInput::Step());
            break;
        case eConfigure::Bgm:
            _bgmSlider->SetValue(bgmVolume() + RowInput::Sweep());
            break;
        case eConfigure::Se:
            _seSlider->SetValue(seVolume() + RowInput::Sweep());
            break;
        case eConfigure::Vibration:
            _viveUI->Step(RowInput::Step());
            break;
        default:
            break;
    }
}

void UISettings::OnDisable() {
    // Asks without a callback, unlike SwitchLanguage, as the page is going out of sight and has no
    // row to redraw.
    LocalizationData::Entity()->ChangeLanguage(_nextLanguage);
    BgmManager::SaveVolumes();
    SoundManager::SaveVolumes();
    PlayerPrefsWrapper::Save();

    // Reads the mark and clears it in one go, so a page that is kept and shown again does not
    // close the next time it is merely hidden. It comes after the saving, because Close destroys
    // the root.
    if (std::exchange(_isLeaving, false)) {
        Close();
    }
}

void UISettings::Fadeout() {
    if (!isLoadingLanguage()) {
        // Set before the fade starts, since OnDisable reads it when the fade ends in hiding the
        // page.
        _isLeaving = true;
        _padsel->FadeOut();
    }
}

void UISettings::SwitchLanguage(int direction) {
    if (isLoadingLanguage()) {
        return;
    }
    // Shifts to a count from zero, wraps, and shifts back. Adding the count keeps the left side of
    // % from going negative, as C++ would then give a negative remainder. With five languages, a
    // step of -1 from value 1 gives (1 - 1 - 1 + 5) % 5 = 4, which becomes 5, the last one.
    const int fromZero = (ToInt(_nextLanguage) - 1 + direction + kLanguageCount) % kLanguageCount;
    _nextLanguage = AvailableLanguage{fromZero + 1};
    UpdateLanguage();

    // The sign goes up first, in case the language is there at once.
    _languageLoadingSign->SetActive(true);
    // When the call returns false the sign must come down here. The sign itself is the loading
    // state that isLoadingLanguage reads, so left up it would block further switches and Fadeout.
    if (!LocalizationData::Entity()->ChangeLanguage(_nextLanguage, {this, &UISettings::OnLanguageLoaded})) {
        _languageLoadingSign->SetActive(false);
    }
}

void UISettings::OnLanguageLoaded() {
    // Takes the language now in force and not the one asked for, so the row is right even if the
    // two differ. The other texts are then written again in that language.
    _nextLanguage = LocalizationData::Entity()->CurrentLanguage();
    UpdateLanguage();
    RefleshControllerText();
    UpdateVib();
    _languageLoadingSign->SetActive(false);
}

float UISettings::bgmVolume() const { return _bgmSlider->value(); }

float UISettings::seVolume() const { return _seSlider->value(); }

void UISettings::SetBgmVolume() {
    if (BgmManager::isExists()) {
        BgmManager::Instance()->SetMasterVolume(bgmVolume());
    }
}

void UISettings::SetSeVolume() {
    if (SoundManager::isExists()) {
        SoundManager::Instance()->SetMasterVolume(seVolume());
    }
}

void UISettings::VibOnOff() {
    Configure::SetVibEnable(!Configure::vibEnable());
    UpdateVib();
}

void UISettings::EasyOnOff() {
    Configure::SetEasyCtrl(!Configure::easyCtrl());
    RefleshEasy();
}

void UISettings::StartNameInput() {
    // A second press while the input is open must not start it over.
    if (!_userNameInput->isActiveAndEnabled()) {
        _userNameInput->NameInputStart({this, &UISettings::UpdateUserName});
    }
}

void UISettings::ToKeyConfig() {
    _keyConfigRoot->FadeIn();
    StartRoutine(YieldToKeyConfig());
}

Routine UISettings::YieldToKeyConfig() {
    co_await Seconds(kKeyConfigOpeningSeconds);
    // The player may have backed out of the key page during the wait. Disabling this page then
    // would leave the player on one that no longer answers.
    if (_keyConfigRoot->object().activeInHierarchy() && !_keyConfigRoot->isFadingOut()) {
        SetEnabled(false);
    }
}

void UISettings::ToGraphics() { _graphicRoot->SetActive(true); }

void UISettings::ClearSavedata() {
    UIDialogNetwork::Instance()->Put(Localization::Get("UI_ERASE_CONFIRM"), EraseCurrentSlot, nullptr, kDeclineButton);
}

void UISettings::UpdateLanguage() { _languageUI->SetText(NameOf(_nextLanguage)); }

void UISettings::UpdateVib() { _viveUI->SetOnOff(Configure::vibEnable()); }

void UISettings::RefleshEasy() {
    using enum LocalizedTextKey;
    _easyText->SetText(Localization::Get(Configure::easyCtrl() ? CTRL_SIMPLE : CTRL_EXPERT));
}

void UISettings::UpdateUserName() {
    // An empty name shows as question marks, so that the row does not look blank.
    _userNameText->SetText(Accounts::UserName().empty() ? "???" : Accounts::UserName());
}

void UISettings::RefleshControllerText() {
    _controllerText->SetText(Localization::Get(LocalizedTextKey::UI_KEYCONFIG));
}

}  // namespace zentrox
