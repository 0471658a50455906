// Registers the test popup class that the back-key fixtures' templates name.
#include "AppTest.h"

#include "engine/scene/ComponentRegistry.h"

namespace app_test {

MB_REGISTER_COMPONENT(ShellTestPopup);

}  // namespace app_test
