/*
 * Checks every frame until a music manager exists and the scene has arrived, then hands over its
 * clips and destroys its object, so the request is made once.
 */
#include "framework/sound/bgm_request.h"

#include "framework/scenes/scene_manager.h"
#include "framework/sound/bgm_manager.h"

namespace zentrox {

REGISTER_COMPONENT(BgmRequest);

void BgmRequest::ListFields(FieldList& fields) {
    fields.Add("m_bgmIntro", m_bgmIntro);
    fields.Add("m_bgm", m_bgm);
    fields.Add("time_", time_);
    fields.Add("fadein", fadein);
}

void BgmRequest::OnFrame() {
    // An empty last level counts as arrived, since there is no change to wait for.
    const bool hasArrived = SceneManager::LastLevel().empty() || SceneManager::LastLevel() == SceneManager::LevelName();
    if (BgmManager::isExists() && hasArrived) {
        BgmManager::Instance()->Play(m_bgmIntro, m_bgm, time_, fadein);
        Destroy(object());
    }
}

}  // namespace zentrox
