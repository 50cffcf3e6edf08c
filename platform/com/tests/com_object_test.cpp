// ComObject: QueryInterface from the interface table, the counts AddRef and Release give, who
// frees the object at 0, and counting from several threads at once.
#include "counter_interface.h"

#include <nemar/com_object.h>
#include <oaidl.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// {6A1C0E60-3B7D-4E1A-9C5B-2F0D8E4A7B11}
DEFINE_GUID(IID_IShape, 0x6A1C0E60, 0x3B7D, 0x4E1A, 0x9C, 0x5B, 0x2F, 0x0D, 0x8E, 0x4A, 0x7B, 0x11);
// {6A1C0E61-3B7D-4E1A-9C5B-2F0D8E4A7B11}
DEFINE_GUID(IID_ISquare, 0x6A1C0E61, 0x3B7D, 0x4E1A, 0x9C, 0x5B, 0x2F, 0x0D, 0x8E, 0x4A, 0x7B,
            0x11);

struct IShape : IUnknown {
    STDMETHOD_(LONG, Sides)() PURE;
};
struct ISquare : IShape {
    STDMETHOD_(LONG, Side)() PURE;
};

// Answers ICounter first (its identity), and ISquare for both its own id and its base's.
// Counts its destructions in *destroyed.
class Square final : public nemar::ComObject<nemar::Implements<ICounter, IID_ICounter>,
                                             nemar::Implements<ISquare, IID_ISquare, IID_IShape>> {
public:
    explicit Square(int* destroyed, ULONG references = 1)
        : ComObject(references), m_destroyed(destroyed) {}
    ~Square() override {
        // As an interface released here that refers back would: the object still goes once.
        AddRef();
        Release();
        ++*m_destroyed;
    }
    STDMETHODIMP_(LONG) Increment() noexcept override { return ++m_value; }
    STDMETHODIMP_(LONG) Sides() noexcept override { return 4; }
    STDMETHODIMP_(LONG) Side() noexcept override { return 2; }

private:
    int* m_destroyed;
    LONG m_value = 0;
};

// Lives on the test's stack: the count reaching 0 is only recorded.
class Member final : public nemar::ComObject<nemar::Implements<IUnknown>> {
public:
    int lastReleased = 0;

private:
    void LastReleased() noexcept override { ++lastReleased; }
};

TEST(ComObject, QueryInterfaceAnswersFromItsTable) {
    int destroyed = 0;
    auto* square = new Square(&destroyed);
    void* const counter = static_cast<ICounter*>(square);
    void* const asSquare = static_cast<ISquare*>(square);
    struct Case {
        const char* name;
        const IID& iid;
        HRESULT result;
        void* expected;
    };
    const Case kCases[] = {
        {"IUnknown: the first interface", IID_IUnknown, S_OK, counter},
        {"ICounter", IID_ICounter, S_OK, counter},
        {"ISquare", IID_ISquare, S_OK, asSquare},
        {"IShape: the base of ISquare", IID_IShape, S_OK, asSquare},
        {"not in the table", IID_IDispatch, E_NOINTERFACE, nullptr},
    };
    ULONG references = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(square->QueryInterface(c.iid, &object), c.result);
        EXPECT_EQ(object, c.expected);
        if (c.result == S_OK)
            ++references;
        EXPECT_EQ(square->References(), references);  // one more for each interface handed out
    }
    EXPECT_EQ(square->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(static_cast<ISquare*>(square)->Side(), 2);
    for (ULONG left = references; left > 0; --left)
        EXPECT_EQ(square->Release(), left - 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(ComObject, CountsAndFreesItselfAtZero) {
    int destroyed = 0;
    auto* held = new Square(&destroyed);  // the creator's reference
    EXPECT_EQ(held->AddRef(), 2u);
    EXPECT_EQ(held->Release(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(held->Release(), 0u);
    EXPECT_EQ(destroyed, 1);

    // Made without a reference: the first one comes with the interface handed out.
    auto* fresh = new Square(&destroyed, 0);
    ICounter* counter = nullptr;
    ASSERT_EQ(fresh->QueryInterface(IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
    EXPECT_EQ(fresh->References(), 1u);
    EXPECT_EQ(counter->Release(), 0u);
    EXPECT_EQ(destroyed, 2);
}

TEST(ComObject, AnObjectOwnedElsewhereIsOnlyToldOfZero) {
    Member member;
    EXPECT_EQ(member.Release(), 0u);
    EXPECT_EQ(member.lastReleased, 1);
    EXPECT_EQ(member.AddRef(), 1u);  // still there to count again
    EXPECT_EQ(member.Release(), 0u);
    EXPECT_EQ(member.lastReleased, 2);
}

TEST(ComObject, ThreadsCountTogether) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    int destroyed = 0;
    auto* square = new Square(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([square] {
            for (int i = 0; i < kRounds; ++i) {
                square->AddRef();
                square->Release();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(square->References(), 1u);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(square->Release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
