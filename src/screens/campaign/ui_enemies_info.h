#pragma once

#include <array>
#include <vector>

#include "battle/campaign/stage_type.h"
#include "battle/levels/level_spawn_data.h"
#include "engine/scene/component.h"
#include "framework/pools/object_array.h"

namespace zentrox {

class Image;
class TextLocalizerBase;

/// One enemy of a level: its creature's picture and name, and the pictures of up to two gadgets.
class UIEnemiesInfoElement : public Component {
public:
    /// Hides the line when the creature is not in the catalogue.
    void SetInfo(const LevelSpawnData::SpawnData& entry);

protected:
    void ListFields(FieldList& fields) override;

private:
    Ref<Image> _creature;
    std::array<Ref<Image>, 2> _gadget;
    Ref<TextLocalizerBase> _text;
};

/// The enemies of one wave.
class UIEnemiesInfoElementArray : public Component {
public:
    void Set(int index, const LevelSpawnData::SpawnData& entry);
    void Clear();
    /// Names the wave, counted from 1.
    void SetWave(int wave);
    int shownCount() const { return _elements.ActiveCount(); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;

private:
    Ref<UIEnemiesInfoElement> _element;
    Ref<TextLocalizerBase> _caption;  ///< optional
    ObjectArray<UIEnemiesInfoElement> _elements;
};

/// The panel beside the level selection. Its first page lists the enemies of the level under the cursor, a group for
/// each wave; the pad's left face button, or the switch button, turns the pages.
class UIEnemiesInfo : public Component {
public:
    void SetInfo(eStages stage, int level);
    void Clear();
    int mode() const { return _mode; }
    void SetMode(int mode);
    void Switch();
    /// Moves the first page out of the level dialog's way while it is open.
    void SetSwitchDialogPosition(bool on);
    Ref<UIEnemiesInfoElementArray> GetEnemyArray(int index);
    /// The wave groups shown.
    int groupCount() const;
    Ref<UIEnemiesInfoElementArray> group(int index) const { return _enemies.at(index); }

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override;
    void OnEnable() override { SetMode(0); }
    void OnFrame() override;

private:
    Ref<UIEnemiesInfoElementArray> _enemy;
    std::vector<Ref<UIEnemiesInfoElementArray>> _enemies;
    std::vector<Ref<SceneObject>> _modes;
    /// Shown in place of the waves for a level that has none, such as a lesson.
    Ref<SceneObject> _noWaves;
    /// The first page's height above its anchor while the level dialog is open, and otherwise.
    float _switchDialogY = 152.5f;
    float _switchY = 338.2638f;
    int _mode = 0;
};

}  // namespace zentrox
