#pragma once

class AppDelegate;

// What the platform calls when it loads the game: makes the one application object, after
// destroying an earlier one (the platform may run this again for a re-created activity).
AppDelegate* appEntryPoint();
// Destroys the application object (its destructor closes analytics).
void appShutdown();
