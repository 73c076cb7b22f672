#pragma once

class kovoAccPrefs;

// The preferences of the run (App::Prefs), for the windows and page setups
// that keep a choice there and need nothing else of the App.
kovoAccPrefs& AppPrefs();
