// formdemo's empty document.
#include "formdemo_doc.h"

namespace formdemo {

IMPLEMENT_DYNCREATE(CFormDemoDoc, CDocument)

BOOL CFormDemoDoc::OnNewDocument() {
    SetTitle(u"Formdemo");
    return TRUE;
}

}  // namespace formdemo
