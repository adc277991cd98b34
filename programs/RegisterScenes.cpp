#include "RegisterScenes.h"

#include "app/WinMain.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "scenes/CMyAppSceneHost.h"
#include "scenes/RegisterScenes.h"

namespace {

// The front-end scenes reach the application through their own host.
void HandOverApplication(CMyApp* app) { SetSceneApplication(app); }

}  // namespace

// Each scene library offers one registration function; a scene identifier
// no library registers is an unknown one to the factory.
void RegisterScenes() {
    RegisterFrontEndScenes();
    RegisterGameplayScenes();
    SetApplicationListener(&HandOverApplication);
}
