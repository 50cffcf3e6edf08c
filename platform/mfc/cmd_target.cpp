// CObject and CCmdTarget: the root of the run-time classes, the roots of the message and event
// sink maps, and the event dispatch.
#include <afxwin.h>

// Holds the ends of three chains that run from a derived class to its base: run-time class
// records, message maps and event sink maps. CObject's record and CCmdTarget's two maps have no
// base, which is what stops a walk. IsDerivedFrom climbs the records by address, and OnEvent
// climbs the sink maps until an entry matches both control id and dispid.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr,
                                       nullptr};
CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)),
                                             nullptr, &CObject::classCObject};

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass)
        if (cls == base)
            return TRUE;
    return FALSE;
}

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
            // The first match ends the search even when its handler returns false, so a derived
            // class's entry hides a base entry for the same event.
            if (entry->nCtrlID == controlId && entry->dispid == dispid)
                return entry->pfn(this, params) ? TRUE : FALSE;
        }
    }
    return FALSE;
}
