// A page cannot start programs: the services that would (opening an address with xdg-open, a
// desktop notification through notify-send) find none on PATH and say so, as on a desktop
// without them.
#include "engine/platform/ServiceProcess.h"

#include "engine/core/Log.h"

namespace engine {

bool ServiceProcess::Start(const std::vector<std::string>& arguments) {
    Log::Info("ServiceProcess: the web build starts no programs (" +
              (arguments.empty() ? std::string("nothing") : arguments.front()) + ")");
    return false;
}

bool ServiceProcess::OnPath(std::string_view /*program*/) {
    return false;
}

void ServiceProcess::WaitForAll() {}

}  // namespace engine
