// formdemo: its one application object (the class library runs it).
#include "formdemo_app.h"

formdemo::CFormDemoApp theApp;
