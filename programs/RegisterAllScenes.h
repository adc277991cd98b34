// Enters the scenes of every scene library in the scene factory.
#pragma once

void RegisterAllScenes();
