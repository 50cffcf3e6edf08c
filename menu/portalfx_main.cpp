// portalfx, the main-menu host: its one application object (the class library runs it).
#include "portalfx_app.h"

CportalfxApp theApp;
