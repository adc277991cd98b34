// The one way to the application object from scenes and game code: the
// object the program entry built, behind its global pointer.
#pragma once

class CMyApp;

// The application of this run. Throws the message text
// "CMyApp: no application" while no application object exists, so that a
// scene made without one ends in the main loop's handlers, not in a crash.
CMyApp& GetMyApp();
