// The control's one connection point: the sinks its host advised for the menu events, and the
// raising of an event to each of them through IDispatch::Invoke. Its references count on the
// control that holds it, so a host that keeps the point keeps the control.
#pragma once

#include <ocidl.h>

#include <string>
#include <utility>
#include <vector>

namespace menu_movie {

class EventPoint : public IConnectionPoint {
public:
    // owner: the control (its IConnectionPointContainer), which outlives the point.
    explicit EventPoint(IConnectionPointContainer* owner) : m_owner(owner) {}
    ~EventPoint();
    EventPoint(const EventPoint&) = delete;
    EventPoint& operator=(const EventPoint&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return m_owner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() noexcept override { return m_owner->Release(); }

    STDMETHODIMP GetConnectionInterface(IID* iid) noexcept override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) noexcept override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) noexcept override;
    STDMETHODIMP Unadvise(DWORD cookie) noexcept override;
    STDMETHODIMP EnumConnections(IEnumConnections** connections) noexcept override;

    // Invokes `dispid` on every sink with the given string arguments (first argument first).
    // A sink may unadvise, advise or call the control from inside; each sink advised when the
    // event started hears it once.
    void Raise(DISPID dispid, const std::vector<std::u16string>& arguments);
    // Releases every sink (the control is going).
    void DropAll();

private:
    IConnectionPointContainer* m_owner;
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;  // cookie, one reference each
    DWORD m_nextCookie = 1;
};

}  // namespace menu_movie
