#include "online/network_manager_vosk.h"

namespace zentrox {

REGISTER_COMPONENT(NetworkManagerVosk);

}  // namespace zentrox
