// CCmdTarget: the roots of the message and event sink maps, and the event dispatch.
#include <afxwin.h>

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap() {
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {{0, 0, nullptr}};
    static const AFX_EVENTSINKMAP map = {nullptr, entries};
    return &map;
}

BOOL CCmdTarget::OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params) {
    for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_EVENTSINKMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nCtrlID == controlId && entry->dispid == dispid)
                return entry->pfn(this, params) ? TRUE : FALSE;
        }
    }
    return FALSE;
}
