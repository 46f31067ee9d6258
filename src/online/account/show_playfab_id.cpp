/*
 * Keeps a text in step with the account id: a placeholder at start, then a rewrite only in a frame
 * where a non-empty id differs from the one last shown.
 */
#include "online/account/show_playfab_id.h"

#include "engine/ui/text.h"
#include "online/account/playfab_account.h"

namespace zentrox {

REGISTER_COMPONENT(ShowPlayfabId);

void ShowPlayfabId::ListFields(FieldList& fields) { fields.Add("_text", _text); }

void ShowPlayfabId::OnStart() { _text->SetText("ID:---------"); }

void ShowPlayfabId::OnFrame() {
    if (const std::string& id = PlayfabAccount::playfabId; !id.empty() && id != _id) {
        _id = id;
        _text->SetText("ID:" + id);
    }
}

}  // namespace zentrox
