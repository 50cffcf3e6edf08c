// formdemo's application object: registers its document template and opens the new document.
#include "formdemo_app.h"

#include "formdemo_doc.h"
#include "formdemo_view.h"
#include "main_frame.h"
#include "resource.h"

namespace formdemo {

CSingleDocTemplate* MakeDocTemplate() {
    return new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CFormDemoDoc),
                                  RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CFormDemoView));
}

CFormDemoApp::CFormDemoApp() : CWinApp(u"formdemo") {}

BOOL CFormDemoApp::InitInstance() {
    AddDocTemplate(MakeDocTemplate());
    CCommandLineInfo info;
    ParseCommandLine(info);
    return ProcessShellCommand(info);
}

}  // namespace formdemo
