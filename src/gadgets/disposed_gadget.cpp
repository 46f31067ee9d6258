/*
 * Prepares a stage's gadget in a start routine: it finds or spawns the gadget, puts it at rest
 * with its flags, gives it a network identity if the session calls for one, and registers it with
 * the battle. The routine waits twice, for the dictionary before a spawn can look up its row and
 * for the battle manager before registering. Spawn reports its result through gadgetInstance,
 * which stays null when there is nothing to offer.
 */
#include "gadgets/disposed_gadget.h"

#include "battle/campaign/campaign_manager.h"
#include "framework/assets/asset_bundle_unloader.h"
#include "gadgets/battle_gadget_manager.h"
#include "gadgets/catalogue/gadget_dictionary.h"
#include "gadgets/gadget.h"
#include "net/network_ids.h"
#include "net/network_manager.h"
#include "net/network_platform_identity.h"

namespace zentrox {

REGISTER_COMPONENT(DisposedGadget);

void DisposedGadget::ListFields(FieldList& fields) {
    fields.Add("_gadget", _gadget);
    fields.Add("_gadgetFlags", _gadgetFlags);
    fields.Add("_networkId", _networkId);
    fields.Add("_canpaignOnly", _canpaignOnly);
    fields.Add("_color", _color);
    fields.Add("gadgetInstance", gadgetInstance);
}

Routine DisposedGadget::OnStartRoutine() {
    if (_canpaignOnly && !CampaignManager::isCampaign()) {
        co_return;
    }
    co_await Until([] { return GadgetDictionary::Instance() != nullptr; });
    // A gadget assigned in the fields comes first, then one on this object; spawning is the last
    // resort.
    if (!gadgetInstance) {
        gadgetInstance = GetComponent<Gadget>();
    }
    if (!gadgetInstance) {
        co_await Spawn();
    }
    // Still null after a spawn when the type is None or the loaded asset carries no Gadget.
    if (!gadgetInstance) {
        co_return;
    }

    gadgetInstance->OnPurge(false);
    gadgetInstance->SetKinematic(true);
    gadgetInstance->SetFlag(_gadgetFlags);
    const Ref<NetworkManager> session = NetworkManager::Instance();
    // Tested once at this point: a match that becomes ready later does not add an identity here.
    if (session && session->isMatchReady() && _networkId >= NETWORK_ID_GADGET_OBJECTS) {
        AddIdentity();
    }

    co_await Until(&BattleGadgetManager::isExists);
    BattleGadgetManager::Instance()->ResisterStage(gadgetInstance);
}

Routine DisposedGadget::Spawn() {
    const GadgetDictionary::GadgetInfo& row = *GadgetDictionary::Instance()->GetGadgetInfo(_gadget);
    if (row.gadgetType() == eGadgetType::None) {
        co_return;
    }
    co_await row.Load();

    const Ref<SceneObject> spawned = Instantiate(row.asset(), transform().position(), transform().rotation());
    // The spawned object carries the handle of its asset, so the load can be traced from the
    // object that uses it.
    spawned->AddComponent<AssetBundleUnloaderInfo>()->SetAssetInfo(row.handle());
    gadgetInstance = spawned->GetComponent<Gadget>();
    if (gadgetInstance && _color > 0) {
        gadgetInstance->ColorChange(_color);
    }
}

/// The host simulates it until somebody picks it up.
void DisposedGadget::AddIdentity() const {
    Gadget* const gadget = gadgetInstance.get();
    const Ref<NetworkPlatformIdentity> identity = gadget->object().AddComponent<NetworkPlatformIdentity>();
    identity->SetNetworkId(_networkId);
    identity->AddBehaviour(gadget);
    identity->SetLocal(NetworkManager::IsHost());
    // A new host takes over a gadget that belongs to no team; one with a team is left with whoever
    // runs it. The callback holds a plain pointer, so it must not be called after the gadget is
    // gone.
    identity->onChangeHost.Subscribe(gadget, [gadget](bool host) {
        if (gadget->teamId() == eTEAM_ID::UNDEF) {
            gadget->SetLocal(host, true);
        }
    });
}

}  // namespace zentrox
