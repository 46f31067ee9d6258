#pragma once

#include "engine/core/enum.h"

namespace zentrox {

NAMED_ENUM(eDipSwitch, int, ClearSavedata, DontSave, DontLoadSys, ShowFps, AllUnlocked, AllUnlockedLevels, HideName,
           ForceDualJoycon, MaxMoney, DisableControlTorque, DisableTurningTorque, DisableDragTorque, DisableAccel,
           HideUI, ForceManualCamera, CoopDummy, ContinueFormTemp, OnlineForceEnabe, StopAi, AutoInput, AutoInputGUI,
           EarlyAccess, AnotherSavedata, PhotonDisableUserId, RandomInput, ForceAirSupport, ForceWatchingMode,
           EditorRegulation, DontDie, LoginWithGUID, ForcePhotonRank, Num);

/// The debug switches. The game ships with all of them off, and with no way to turn one on.
class DipSwitch {
public:
    static constexpr bool Get(eDipSwitch) { return false; }

    static constexpr DipSwitch Instance() { return {}; }
    constexpr bool GetDip(eDipSwitch dip) const { return Get(dip); }
    constexpr void SetDip(eDipSwitch, bool) const {}
};

}  // namespace zentrox
