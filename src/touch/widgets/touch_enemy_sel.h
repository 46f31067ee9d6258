#pragma once

#include <array>

#include "engine/scene/component.h"

namespace zentrox {

class CreatureBody;
class Image;
class Text;
class UiGroup;

/// Markers of the first two enemies, shown while there is a choice. A cursor sits on the one being fought.
class UITouchEnemySel : public Component {
public:
    bool isActive() const { return _isActive; }
    /// The enemy whose marker lies under a finger.
    Ref<CreatureBody> CheckTarget(Vector2 position) const;
    /// The marker that the cursor is not on.
    Vector3 TargetUIPos() const;

protected:
    void ListFields(FieldList& fields) override;
    void OnCreate() override { SetActive(false); }
    void OnLateFrame() override;

private:
    static constexpr int kMarkerCount = 2;

    void SetActive(bool active);
    void ShowEnemy(int marker, Ref<CreatureBody> enemy);

    std::array<Ref<Image>, kMarkerCount> _enemies;  ///< each stands on its object's position
    std::array<Ref<Text>, kMarkerCount> _names;
    Ref<Image> _cursor;
    Ref<UiGroup> _group;

    std::array<Ref<CreatureBody>, kMarkerCount> _body;
    int _targetIndex = 0;
    bool _isActive = false;
};

}  // namespace zentrox
