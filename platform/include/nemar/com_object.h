// ComObject: the reference-counted base of a COM object that implements its interfaces itself
// (folder: platform/com). The object lists each interface it derives from with the ids it
// answers for it, and gets thread-safe AddRef and Release and a QueryInterface over that table:
//
//     class Enumerator final
//         : public nemar::ComObject<nemar::Implements<IEnumPins, IID_IEnumPins>> { ... };
//     class Site final
//         : public nemar::ComObject<nemar::Implements<IOleClientSite, IID_IOleClientSite>,
//                                   nemar::Implements<IOleInPlaceSite, IID_IOleInPlaceSite,
//                                                     IID_IOleWindow>> { ... };
//
// IID_IUnknown is always answered, with the first interface of the list (the object's
// identity). A server object another object may aggregate derives from CUnknown (combase.h)
// instead, whose count is the ReferenceCount below.
#pragma once

#include <unknwn.h>

#include <atomic>

namespace nemar {

// A thread-safe reference count. Add and Drop give the new count.
class ReferenceCount {
public:
    explicit ReferenceCount(ULONG initial) : m_count(initial) {}
    ReferenceCount(const ReferenceCount&) = delete;
    ReferenceCount& operator=(const ReferenceCount&) = delete;

    ULONG Add() noexcept { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    // At 0 the caller frees what is counted: the other threads' changes are visible to it.
    ULONG Drop() noexcept { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    ULONG Get() const noexcept { return m_count.load(std::memory_order_relaxed); }
    // Called at 0 before the object is deleted: the count holds 1 while the destructor runs, so
    // an interface the destructor releases that refers back to the object cannot free it again.
    void HoldForDestruction() noexcept { m_count.store(1, std::memory_order_relaxed); }

private:
    std::atomic<ULONG> m_count;
};

// One row of an object's interface table: an interface the object derives from and the ids
// QueryInterface answers with it (a base interface's id too, where the object answers it).
template <class Interface, const IID&... Ids>
struct Implements {
    using Type = Interface;
    static bool Answers(REFIID iid) { return ((iid == Ids) || ...); }
};

template <class First, class... Rows>
class ComObject : public First::Type, public Rows::Type... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // E_POINTER for a null object; E_NOINTERFACE, with *object null, for an id not in the
    // table. An object that answers ids known only at run time overrides this and calls it for
    // the rest.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown)
            *object = static_cast<typename First::Type*>(this);
        else
            (Answer<First>(iid, object) || ... || Answer<Rows>(iid, object));
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return m_references.Add(); }
    STDMETHODIMP_(ULONG) Release() noexcept override {
        ULONG left = m_references.Drop();
        if (left == 0)
            LastReleased();
        return left;
    }

    // The count now, for traces and tests (another thread may change it at once).
    ULONG References() const noexcept { return m_references.Get(); }

protected:
    // references: 1 for an object its creator holds on creation, 0 for one whose first
    // reference is taken by a QueryInterface or handed out later.
    explicit ComObject(ULONG references = 1) : m_references(references) {}
    virtual ~ComObject() = default;

    // Called when Release takes the count to 0; by default the object deletes itself. An
    // object whose storage belongs to another (a member, a pool, the stack) overrides it.
    virtual void LastReleased() noexcept {
        m_references.HoldForDestruction();
        delete this;
    }

private:
    template <class Row>
    bool Answer(REFIID iid, void** object) {
        if (!Row::Answers(iid))
            return false;
        *object = static_cast<typename Row::Type*>(this);
        return true;
    }

    ReferenceCount m_references;
};

}  // namespace nemar
