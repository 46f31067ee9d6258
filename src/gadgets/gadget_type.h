#pragma once

#include "engine/core/enum.h"

namespace zentrox {

/// The kinds of gadget. Saves and peers rely on the numbers, and shop item ids on the names. `Limit` is the first type
/// of the second flag word, and `StageObj` a gadget that the stage owns.
NAMED_ENUM(eGadgetType, int, None, Knife, Frail, Revolver, Katana, Tonfa, Jet, Sword, Fan, Shield, Crawbar, Chainsaw,
           Anchor, Shuriken, Sickle, Boomerang, Dao, Lance, Dril, Mace, Shotel, HandAxe, Craymore, Rapier, Helberd,
           Butterfly, Wardan, Excalibur, Javelin, Hammer, MMace, Nodachi, Nunchaku, Sai, Bat, AxeGun, Shotgun, Scythe,
           Esword, Dagger, EswordTwin, Psychic, Garian, Katar, Seal, Trident, Heavy, WarHammer, Pile, Scooter,
           ThreeSction, Propeller, Num, Limit = 32, After = 100, StageObj = 999, Invalid = 1000);

/// Chooses where the hand holds a gadget, and how the HUD shows it.
NAMED_ENUM(eGadgetCategory, int, Sword, Shield, Gun, Ride);

/// Who may take a gadget, and what becomes of it when it is dropped.
FLAGS_ENUM(eGadgetFlags, int, None = 0, CantPickup = 1, FixedOwner = 2, DontDestroy = 4, CantDrop = 8,
           CampaginSpecial = 16, Players = 32, GunCastHit = 64);

/// A set of the gadget types below `Limit`, in which bit n stands for type n.
FLAGS_ENUM(eGadgetFlag1, int, None = 1 << 0, Knife = 1 << 1, Frail = 1 << 2, Revolver = 1 << 3, Katana = 1 << 4,
           Tonfa = 1 << 5, Jet = 1 << 6, Sword = 1 << 7, Fan = 1 << 8, Shield = 1 << 9, Crawbar = 1 << 10,
           Chainsaw = 1 << 11, Anchor = 1 << 12, Shuriken = 1 << 13, Sickle = 1 << 14, Boomerang = 1 << 15,
           Dao = 1 << 16, Lance = 1 << 17, Dril = 1 << 18, Mace = 1 << 19, Shotel = 1 << 20, HandAxe = 1 << 21,
           Craymore = 1 << 22, Rapier = 1 << 23, Helberd = 1 << 24, Butterfly = 1 << 25, Wardan = 1 << 26,
           Excalibur = 1 << 27, Javelin = 1 << 28, Hammer = 1 << 29, MMace = 1 << 30, Nodachi = -2147483648);

/// A set of the types from `Limit` on. The names are those of the catalogue's sets; `UnlockInfo` lies one bit higher.
FLAGS_ENUM(eGadgetFlag2, int, Nunchaku = 1 << 0, Sai = 1 << 1, Bat = 1 << 2, AxeGun = 1 << 3, Shotgun = 1 << 4,
           Scythe = 1 << 5, Esword = 1 << 6, Dagger = 1 << 7, EswordTwin = 1 << 8, Psychic = 1 << 9, Garian = 1 << 10,
           Katar = 1 << 11, Seal = 1 << 12, Trident = 1 << 13, Heavy = 1 << 14, WarHammer = 1 << 15, Pile = 1 << 16,
           Scooter = 1 << 17, ThreeSction = 1 << 18, Propeller = 1 << 19, DoubleBlade = AxeGun);

}  // namespace zentrox
