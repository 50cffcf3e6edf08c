// The IDispatch methods of the graph's scriptable interfaces, which the platform does not
// provide: each answers E_NOTIMPL. Placed in a class that derives from an IDispatch interface
// (folder: platform/dshow; test fakes of the graph use it too).
#pragma once

#include <oaidl.h>

#define NEMAR_DISPATCH_NOT_PROVIDED                                                      \
    STDMETHODIMP GetTypeInfoCount(UINT*) noexcept override {                             \
        return E_NOTIMPL;                                                                \
    }                                                                                    \
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override {                \
        return E_NOTIMPL;                                                                \
    }                                                                                    \
    STDMETHODIMP GetIDsOfNames(REFIID, WCHAR**, UINT, LCID, DISPID*) noexcept override { \
        return E_NOTIMPL;                                                                \
    }                                                                                    \
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,   \
                        UINT*) noexcept override {                                       \
        return E_NOTIMPL;                                                                \
    }
