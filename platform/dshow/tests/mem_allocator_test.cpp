// The memory allocator's protocol: properties before commit, buffers only while committed, a
// wait for a free buffer, and a decommit that waits for the samples still out.
#include <nemar/com_ptr.h>
#include <streams.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

using nemar::ComPtr;

// Takes CMemAllocator through its life: set properties, commit, hand out samples, decommit. Most
// tests ask for a single buffer, so that one sample held is enough to exhaust the allocator and
// the next one must reuse it. Each GetBuffer that succeeds is paired with a Release, which is what
// returns the buffer.
ComPtr<IMemAllocator> MakeAllocator() {
    ComPtr<IMemAllocator> allocator;
    EXPECT_EQ(CMemAllocator::CreateAllocator(u"Test allocator", allocator.Out()), S_OK);
    return allocator;
}

// SetProperties reports what it settled on in actual, which is dropped here; a test that cares
// asks GetProperties.
HRESULT Configure(IMemAllocator* allocator, long count, long bytes, long align = 1) {
    ALLOCATOR_PROPERTIES wanted{count, bytes, align, 0};
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(&wanted, &actual);
}

TEST(MemAllocator, PropertyAndCommitRules) {
    ComPtr<IMemAllocator> allocator = MakeAllocator();
    IMediaSample* sample = nullptr;
    // Nothing has been set yet, so there is neither a committed buffer to hand out nor a size to
    // commit with.
    EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(allocator->Commit(), VFW_E_SIZENOTSET);
    // An alignment of 3 is no power of two, and a negative count makes no sense. Each is refused
    // with its own code.
    EXPECT_EQ(Configure(allocator.Get(), 2, 100, 3), VFW_E_BADALIGN);
    EXPECT_EQ(Configure(allocator.Get(), -1, 100), E_INVALIDARG);
    // At alignment 16, 100 bytes need seven units, and 7 * 16 = 112 is the size the checks below
    // expect.
    ASSERT_EQ(Configure(allocator.Get(), 2, 100, 16), S_OK);
    ALLOCATOR_PROPERTIES got{};
    ASSERT_EQ(allocator->GetProperties(&got), S_OK);
    EXPECT_EQ(got.cbBuffer, 112);  // rounded up to whole alignment units
    ASSERT_EQ(allocator->Commit(), S_OK);
    // Properties are fixed while the allocator is committed, even if the new ones would be valid.
    EXPECT_EQ(Configure(allocator.Get(), 4, 100), VFW_E_ALREADY_COMMITTED);

    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    BYTE* buffer = nullptr;
    ASSERT_EQ(sample->GetPointer(&buffer), S_OK);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer) % 16, 0u);
    EXPECT_EQ(sample->GetSize(), 112);
    // The limit is the rounded size, not the 100 bytes asked for, so 113 is the first length that
    // does not fit.
    EXPECT_EQ(sample->SetActualDataLength(113), VFW_E_BUFFER_OVERFLOW);
    sample->Release();
    EXPECT_EQ(allocator->Decommit(), S_OK);
}

TEST(MemAllocator, NoWaitFailsWhenEveryBufferIsOut) {
    ComPtr<IMemAllocator> allocator = MakeAllocator();
    ASSERT_EQ(Configure(allocator.Get(), 1, 64), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* first = nullptr;
    IMediaSample* second = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
    // Without AM_GBF_NOWAIT this call would block for good, since the thread that would wait is
    // the one holding the only buffer.
    EXPECT_EQ(allocator->GetBuffer(&second, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    first->Release();
    EXPECT_EQ(allocator->GetBuffer(&second, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    second->Release();
}

TEST(MemAllocator, WaitingGetBufferWakesOnReleaseAndOnDecommit) {
    ComPtr<IMemAllocator> allocator = MakeAllocator();
    ASSERT_EQ(Configure(allocator.Get(), 1, 64), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* held = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&held, nullptr, nullptr, 0), S_OK);

    HRESULT waited = E_FAIL;
    IMediaSample* got = nullptr;
    std::thread waiter([&] { waited = allocator->GetBuffer(&got, nullptr, nullptr, 0); });
    held->Release();  // the waiter takes this buffer, whenever it starts waiting
    // waited and got are plain variables written by the thread, so they may be read only after the
    // join.
    waiter.join();
    ASSERT_EQ(waited, S_OK);

    // got still holds the only buffer, so this call cannot succeed. Whether it is already waiting
    // when Decommit comes or starts afterwards, it ends with the same code.
    std::thread second([&] {
        IMediaSample* none = nullptr;
        waited = allocator->GetBuffer(&none, nullptr, nullptr, 0);
    });
    allocator->Decommit();  // the buffer is out: the second waiter fails instead of waiting on
    second.join();
    EXPECT_EQ(waited, VFW_E_NOT_COMMITTED);
    got->Release();  // the last sample back frees the buffers
    // The properties outlive the decommit: no second SetProperties is needed before this commit.
    EXPECT_EQ(allocator->Commit(), S_OK);
    EXPECT_EQ(allocator->GetBuffer(&got, nullptr, nullptr, 0), S_OK);
    got->Release();
}

TEST(MemAllocator, SampleKeepsItsAllocatorAndResetsOnReturn) {
    ComPtr<IMemAllocator> allocator = MakeAllocator();
    ASSERT_EQ(Configure(allocator.Get(), 1, 64), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* sample = nullptr;
    REFERENCE_TIME start = 10, stop = 20;
    // Times passed to GetBuffer are put on the sample, so GetTime answers without a SetTime call.
    ASSERT_EQ(allocator->GetBuffer(&sample, &start, &stop, 0), S_OK);
    REFERENCE_TIME gotStart = 0, gotStop = 0;
    EXPECT_EQ(sample->GetTime(&gotStart, &gotStop), S_OK);
    EXPECT_EQ(gotStart, 10);
    sample->SetSyncPoint(TRUE);
    sample->SetActualDataLength(5);
    // The sample is still out, so the decommit cannot finish yet. Releasing the sample last has to
    // work with no other reference to the allocator left.
    allocator->Decommit();
    allocator.Reset();  // the sample still holds the allocator
    sample->Release();  // and with it the last reference goes
}

TEST(MediaSample, TimesFlagsAndTypeChange) {
    ComPtr<IMemAllocator> allocator = MakeAllocator();
    ASSERT_EQ(Configure(allocator.Get(), 1, 64), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    IMediaSample* sample = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    REFERENCE_TIME start = 0, stop = 0;
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    start = 5;
    // With no stop time set, GetTime still succeeds, with a code that says so, and gives the start
    // plus one: 5 becomes 6.
    sample->SetTime(&start, nullptr);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(stop, 6);
    LONGLONG mediaStart = 0, mediaStop = 0;
    EXPECT_EQ(sample->GetMediaTime(&mediaStart, &mediaStop), VFW_E_MEDIA_TIME_NOT_SET);
    EXPECT_EQ(sample->IsDiscontinuity(), S_FALSE);
    sample->SetDiscontinuity(TRUE);
    EXPECT_EQ(sample->IsDiscontinuity(), S_OK);

    AM_MEDIA_TYPE* type = nullptr;
    // S_FALSE means that the sample carries no change of type.
    EXPECT_EQ(sample->GetMediaType(&type), S_FALSE);
    CMediaType audio(&MEDIATYPE_Audio);
    BYTE format[4] = {1, 2, 3, 4};
    audio.SetFormat(format, 4);
    ASSERT_EQ(sample->SetMediaType(&audio), S_OK);
    audio.ResetFormatBuffer();  // the sample keeps its own copy
    // The caller gets a copy and must free it, hence the DeleteMediaType below.
    ASSERT_EQ(sample->GetMediaType(&type), S_OK);
    ASSERT_EQ(type->cbFormat, 4u);
    EXPECT_EQ(type->pbFormat[3], 4);
    DeleteMediaType(type);

    sample->Release();  // back in the allocator: times, flags and type are cleared
    // The allocator has one buffer, so this is the sample just returned; anything left from its
    // first use would show here.
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(sample->IsDiscontinuity(), S_FALSE);
    EXPECT_EQ(sample->GetMediaType(&type), S_FALSE);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    sample->Release();
}

}  // namespace
