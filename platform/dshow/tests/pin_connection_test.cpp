// Connecting pins: agreeing on a type, the refusals, what a connected pin reports, and the
// streaming checks of an input pin.
#include <nemar/com_ptr.h>
#include <nemar/testing/dshow_test_filters.h>

#include <gtest/gtest.h>

namespace {

using nemar::ComPtr;
using nemar::testing::EventRecorder;
using nemar::testing::PcmType;
using nemar::testing::PushedSample;
using nemar::testing::TestSink;
using nemar::testing::TestSource;
using nemar::testing::WaveFormatOf;

// Connects test sources to test sinks and checks which type they settle on, which attempts are
// refused and what an input pin does with samples in each state. A connection is started from the
// source's pin, but each side is disconnected separately. A filter has to be stopped before its
// pin lets go, which is why the tests stop what they started before disconnecting.
TEST(PinConnection, AgreesOnTheFirstTypeBothAccept) {
    CMediaType videoType(&MEDIATYPE_Video);
    // The source offers video first and the sink takes audio only, so the second offer has to be
    // reached.
    ComPtr<TestSource> source(new TestSource({videoType, PcmType(2, 44100)}, 1024));
    ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio));
    ASSERT_EQ(source->Pin()->Connect(sink->Pin(), nullptr), S_OK);
    AM_MEDIA_TYPE agreed{};
    ASSERT_EQ(sink->Pin()->ConnectionMediaType(&agreed), S_OK);
    EXPECT_EQ(agreed.majortype, MEDIATYPE_Audio);
    EXPECT_EQ(WaveFormatOf(agreed).nSamplesPerSec, 44100u);
    // ConnectionMediaType fills in a copy whose format block belongs to the caller. The structure
    // itself is on the stack, so only the block is freed.
    FreeMediaType(agreed);
    ComPtr<IPin> other;
    ASSERT_EQ(sink->Pin()->ConnectedTo(other.Out()), S_OK);
    EXPECT_EQ(other.Get(), source->Pin());
    // Breaking the source's side leaves the sink's side connected, which is why the sink's first
    // Disconnect still returns S_OK.
    EXPECT_EQ(source->Pin()->Disconnect(), S_OK);
    EXPECT_EQ(sink->Pin()->Disconnect(), S_OK);
    EXPECT_EQ(sink->Pin()->Disconnect(), S_FALSE);  // nothing left to break
}

TEST(PinConnection, ReceivingPinsPreferredTypesComeFirst) {
    ComPtr<TestSource> source(new TestSource({PcmType(2, 44100), PcmType(1, 22050)}, 1024));
    // The sink prefers the type that the source lists second. Were the source's order followed,
    // 44100 would be agreed on.
    ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio, PcmType(1, 22050)));
    ASSERT_EQ(source->Pin()->Connect(sink->Pin(), nullptr), S_OK);
    AM_MEDIA_TYPE agreed{};
    ASSERT_EQ(source->Pin()->ConnectionMediaType(&agreed), S_OK);
    EXPECT_EQ(WaveFormatOf(agreed).nSamplesPerSec, 22050u);
    FreeMediaType(agreed);
    source->Pin()->Disconnect();
    sink->Pin()->Disconnect();
}

TEST(PinConnection, Refusals) {
    CMediaType videoType(&MEDIATYPE_Video);
    // A format type makes this type count as complete, so it is tried as it stands. audioPartial
    // has none and only narrows the source's own offers, here to the 8000 Hz one.
    videoType.SetFormatType(&FORMAT_VideoInfo);
    CMediaType audioPartial(&MEDIATYPE_Audio);
    const struct {
        const char* what;
        std::vector<CMediaType> offered;
        const AM_MEDIA_TYPE* asked;
        HRESULT expected;
    } kCases[] = {
        {"no type fits", {videoType}, nullptr, VFW_E_NO_ACCEPTABLE_TYPES},
        {"complete type refused", {PcmType(2, 44100)}, &videoType, VFW_E_TYPE_NOT_ACCEPTED},
        {"partial type narrows to audio", {videoType, PcmType(2, 8000)}, &audioPartial, S_OK},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ComPtr<TestSource> source(new TestSource(c.offered, 1024));
        ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio));
        EXPECT_EQ(source->Pin()->Connect(sink->Pin(), c.asked), c.expected);
        ComPtr<IPin> other;
        // The pin is connected exactly when Connect succeeded: a refused attempt must not leave it
        // half joined.
        EXPECT_EQ(source->Pin()->ConnectedTo(other.Out()) == S_OK, c.expected == S_OK);
        // Both calls are made for the refused cases too, where they find nothing to break.
        source->Pin()->Disconnect();
        sink->Pin()->Disconnect();
    }
}

TEST(PinConnection, DirectionStateAndDoubleConnect) {
    ComPtr<TestSource> source(new TestSource({PcmType(2, 44100)}, 1024));
    ComPtr<TestSource> otherSource(new TestSource({PcmType(2, 44100)}, 1024));
    ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio));
    ComPtr<TestSink> otherSink(new TestSink(MEDIATYPE_Audio));
    EXPECT_EQ(source->Pin()->Connect(otherSource->Pin(), nullptr), VFW_E_INVALID_DIRECTION);
    ASSERT_EQ(source->Pin()->Connect(sink->Pin(), nullptr), S_OK);
    // A pin takes one connection at a time, whichever side is the busy one: first the connecting
    // pin, then the receiving one.
    EXPECT_EQ(source->Pin()->Connect(otherSink->Pin(), nullptr), VFW_E_ALREADY_CONNECTED);
    EXPECT_EQ(otherSource->Pin()->Connect(sink->Pin(), nullptr), VFW_E_ALREADY_CONNECTED);

    // Only the sink is paused. It is the pin's own filter that has to be stopped, so two pins of
    // other filters can still connect.
    ASSERT_EQ(sink->Pause(), S_OK);
    EXPECT_EQ(sink->Pin()->Disconnect(), VFW_E_NOT_STOPPED);
    EXPECT_EQ(otherSource->Pin()->Connect(otherSink->Pin(), nullptr), S_OK);  // others stopped
    ASSERT_EQ(sink->Stop(), S_OK);
    EXPECT_EQ(sink->Pin()->Disconnect(), S_OK);
    EXPECT_EQ(source->Pin()->Disconnect(), S_OK);
    otherSource->Pin()->Disconnect();
    otherSink->Pin()->Disconnect();
}

TEST(PinConnection, InputPinStreamingChecks) {
    // Declared before the filters, so it is destroyed after them; the sink also leaves it before
    // the test ends.
    EventRecorder graph;
    ComPtr<TestSource> source(new TestSource({PcmType(2, 44100)}, 1024));
    ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio));
    // Without a graph the sink would have nowhere to send the error event checked at the end.
    sink->JoinFilterGraph(&graph, u"sink");
    ASSERT_EQ(source->Pin()->Connect(sink->Pin(), nullptr), S_OK);
    PushedSample sample;
    sample.bytes.assign(16, 1);
    ASSERT_EQ(source->Pause(), S_OK);                    // commits the allocator
    EXPECT_EQ(source->Push(sample), VFW_E_WRONG_STATE);  // the sink is still stopped
    ASSERT_EQ(sink->Run(0), S_OK);
    EXPECT_EQ(source->Push(sample), S_OK);
    ComPtr<IPin> input(sink->Pin());
    input->BeginFlush();
    // During a flush a sample is turned away with S_FALSE, which is not an error and raises no
    // event.
    EXPECT_EQ(source->Push(sample), S_FALSE);
    input->EndFlush();
    CMediaType video(&MEDIATYPE_Video);
    // A sample may carry a new type. The sink does not take video, so this one fails and the pin
    // stays in error: the next push fails as well, though it has no type change.
    sample.typeChange = &video;
    EXPECT_EQ(source->Push(sample), VFW_E_INVALIDMEDIATYPE);
    sample.typeChange = nullptr;
    EXPECT_EQ(source->Push(sample), VFW_E_RUNTIME_ERROR);  // until the next flush or stop
    // Of the five pushes only the one made while the sink ran, outside the flush and before the
    // error, arrived.
    ASSERT_EQ(sink->Received().size(), 1u);
    auto events = graph.Events();
    // Two pushes failed once the type was refused, but the graph is told only once.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, EC_ERRORABORT);
    source->Stop();
    sink->Stop();
    sink->JoinFilterGraph(nullptr, nullptr);
    source->Pin()->Disconnect();
    sink->Pin()->Disconnect();
}

TEST(BaseFilter, InfoPinsAndCompletionEvent) {
    EventRecorder graph;
    ComPtr<TestSink> sink(new TestSink(MEDIATYPE_Audio));
    EXPECT_EQ(sink->JoinFilterGraph(&graph, u"Audio Renderer"), S_OK);
    FILTER_INFO info{};
    ASSERT_EQ(sink->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(std::u16string(info.achName), u"Audio Renderer");
    EXPECT_EQ(info.pGraph, static_cast<IFilterGraph*>(&graph));
    // QueryFilterInfo adds a reference to the graph it returns, and the caller has to give it
    // back.
    info.pGraph->Release();

    ComPtr<IPin> pin;
    EXPECT_EQ(sink->FindPin(u"In", pin.Out()), S_OK);
    EXPECT_EQ(sink->FindPin(u"Out", pin.Out()), VFW_E_NOT_FOUND);
    LPWSTR id = nullptr;
    ASSERT_EQ(sink->Pin()->QueryId(&id), S_OK);
    EXPECT_EQ(std::u16string(id), u"In");
    // The id string is the caller's to free.
    CoTaskMemFree(id);

    sink->NotifyEvent(EC_COMPLETE, S_OK, 0);
    auto events = graph.Events();
    ASSERT_EQ(events.size(), 1u);
    // The event was sent with 0 as its second parameter, yet the graph sees the filter's
    // IBaseFilter pointer: for EC_COMPLETE NotifyEvent puts the filter in. The casts matter, since
    // the same object can have another address through another base.
    EXPECT_EQ(events[0].param2, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(sink.Get())));

    // Starts as running, so that the stopped state must have been written by GetState.
    FILTER_STATE state = State_Running;
    EXPECT_EQ(sink->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
    sink->JoinFilterGraph(nullptr, nullptr);
}

}  // namespace
