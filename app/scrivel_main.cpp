#include "app/scrivel_app.h"

// The one application object; the platform's start-up runs it.
CScrivelApp theApp;
