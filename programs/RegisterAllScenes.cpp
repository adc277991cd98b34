#include "RegisterAllScenes.h"

#include "app/RegisterComponentScenes.h"
#include "gameplay/RegisterGameplayScenes.h"
#include "scenes/RegisterFrontEndScenes.h"
#include "script/RegisterScriptScenes.h"

// Each scene library offers one registration function; a scene identifier
// no library registers is an unknown one to the factory.
void RegisterAllScenes() {
    RegisterComponentScenes();
    RegisterFrontEndScenes();
    RegisterGameplayScenes();
    RegisterScriptScenes();
}
