// CSingleDocTemplate: makes the one document, its frame and view in the order the class library
// does (document, frame with view, OnNewDocument, the view's initial update), and undoes what it
// made when a step fails.
#include "window_map.h"

CSingleDocTemplate::~CSingleDocTemplate() {
    delete m_pOnlyDoc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR, BOOL makeVisible) {
    if (m_pOnlyDoc)
        return m_pOnlyDoc->OnNewDocument() ? m_pOnlyDoc : nullptr;
    CObject* madeDocument = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    CObject* madeFrame = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(madeDocument);
    auto* frame = dynamic_cast<CFrameWnd*>(madeFrame);
    if (!document || !frame) {
        delete madeDocument;
        delete madeFrame;
        return nullptr;
    }
    frame->m_pViewClass = m_pViewClass;
    frame->m_pDocument = document;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW)) {
        delete frame;  // LoadFrame keeps a frame whose making failed alive for its maker
        delete document;
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    if (!document->OnNewDocument()) {
        frame->DestroyWindow();  // the frame and its view delete themselves
        delete document;
        return nullptr;
    }
    m_pOnlyDoc = document;
    frame->InitialUpdateFrame(document, makeVisible);
    return document;
}
