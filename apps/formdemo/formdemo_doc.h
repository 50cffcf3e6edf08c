// formdemo's document: it holds nothing; the template needs one.
#pragma once

#include <afxwin.h>

namespace formdemo {

class CFormDemoDoc : public CDocument {
    DECLARE_DYNCREATE(CFormDemoDoc)

public:
    BOOL OnNewDocument() override;
};

}  // namespace formdemo
