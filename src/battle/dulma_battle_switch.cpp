/*
 * Keeps the choice between single and versus play in a static, so it is shared by all instances
 * and outlasts a scene change. The "Switch" action flips it and rewrites the label; enabling the
 * component also activates the root that belongs to the choice.
 */
#include "engine/scene/actions.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

namespace zentrox {

/// A button's switch between playing alone and against another, for menus and test scenes.
class DulmaBattleSwitch : public Component {
public:
    MEMBER_ENUM(BattleType, int, SinglePlay, VersusPlay);

    static inline BattleType battleType = BattleType::SinglePlay;

    void Switch() {
        battleType = battleType == BattleType::SinglePlay ? BattleType::VersusPlay : BattleType::SinglePlay;
        ShowType();
    }

protected:
    void ListFields(FieldList& fields) override {
        fields.Add("_root", _root);
        fields.Add("_text", _text);
    }

    void ListActions(ActionList& actions) override { actions.Add("Switch", this, &DulmaBattleSwitch::Switch); }

    void OnEnable() override {
        ShowType();
        // `VersusPlay` has index 1, so it needs a second root; with a shorter list nothing is
        // activated.
        if (ToInt(battleType) < std::ssize(_root)) {
            _root[ToInt(battleType)]->SetActive(true);
        }
    }

private:
    void ShowType() const {
        if (_text) {
            _text->SetText(EnumName(battleType));
        }
    }

    std::vector<Ref<SceneObject>> _root;  ///< by battle type
    Ref<Text> _text;
};

REGISTER_COMPONENT(DulmaBattleSwitch);

}  // namespace zentrox
