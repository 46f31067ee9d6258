/*
 * Formats a log entry, and lets the NetworkManager decide whether to keep it; without a manager,
 * nothing is kept.
 */
#include "net/session/send_data_log.h"

#include "engine/core/format.h"
#include "net/network_manager.h"

namespace zentrox {

std::string SendDataLog::Output() const { return Format("{0}:{1}:{2:F}", msgType, msg, time); }

bool SendDataLog::Storeble() const {
    return NetworkManager::isExists() && NetworkManager::Instance()->MsgStorable(msgType);
}

}  // namespace zentrox
