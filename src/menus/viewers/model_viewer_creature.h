#pragma once

#include <array>

#include "creatures/creature_type.h"
#include "gadgets/gadget_type.h"
#include "menus/viewers/model_viewer.h"

namespace zentrox {

class GadgetMountPoints;
class MaterialReplacer;
class PhysicsRotationSyncerSimple;

/// Previews a creature in one of its colours, holding its gadgets. Hand 0 is the left one.
class ModelViewerCreature : public ModelViewer {
public:
    using ModelViewer::ModelViewer;

    /// Shows anything that names a creature and two gadgets; null shows nothing.
    template <class Unit>
    void LoadUnit(const Unit* unit) {
        if (!unit) {
            ClearCreature();
            return;
        }
        LoadCreature(unit->GetCreatureType());
        LoadGadget(unit->GetGadgetType(0), 0);
        LoadGadget(unit->GetGadgetType(1), 1);
    }

    /// False when that kind is shown, or on its way, already.
    bool LoadCreature(eCreatureType type, Callback<> onFinish = {});
    void ClearCreature();
    bool isLoading() const override { return static_cast<bool>(_loadingCreature.routine); }

    /// The gadget appears once there is a creature to hold it.
    void LoadGadget(eGadgetType type, int hand);
    eGadgetType GetGadget(int hand) const { return _hands.at(hand).wanted; }
    /// The gadget's object; empty until it has loaded.
    Ref<SceneObject> currentEquip(int hand) const { return _hands.at(hand).model; }

    /// These two are 0 while no creature is shown.
    int altColor() const;
    int altColorsCount() const;
    void SetAltColor(int color);

    /// Gives a camera that draws to the screen its own viewport, or else its share of a split screen.
    void RefleshCameraRect();
    /// Gives back what is still loading.
    void OnDestroy();

    int cameraSplitCount = 0;
    int cameraSplitIndex = 0;

private:
    struct Hand {
        eGadgetType wanted = eGadgetType::None;
        PendingLoad loading;
        Ref<SceneObject> model;
        bool collideDisableOnViewer = false;  ///< the model keeps its own layers
        Ref<PhysicsRotationSyncerSimple> armSyncer;
        RoutineHandle settling;
    };

    static Routine SettleArm(Ref<PhysicsRotationSyncerSimple> arm);

    Routine LoadCreatureModel(eCreatureType type, Callback<> onFinish);
    void ShowCreature(Ref<SceneObject> asset);
    void PlaceCamera();
    void FindArms();

    Routine LoadGadgetModel(eGadgetType type, int hand);
    void DestoryEquip(int hand);
    void Mount(int hand, eTEAM_ID team);
    void StartGadgetReady(int hand);
    Routine SettleGadget(int hand);
    Ref<GadgetMountPoints> mountPoints() const;

    eCreatureType _creature = eCreatureType::Num;  ///< `Num` for none
    PendingLoad _loadingCreature;
    std::array<Hand, 2> _hands;
    Ref<MaterialReplacer> materialReplcer;
    int _altColor = 0;
};

}  // namespace zentrox
