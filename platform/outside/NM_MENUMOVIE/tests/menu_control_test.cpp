// The menu control as the menu host uses it, on a test device: created by class id from the
// model's registry, placed in a window, driven through IDispatch, heard through a recording
// event sink that answers the movie's questions as the host does, and tapped through its window.
#include <nemar/com_object.h>
#include <nemar/com_ptr.h>
#include <nemar/device_registry.h>
#include <nemar/menu_control.h>
#include <nemar/testing.h>
#include <nemar/utf.h>
#include <objbase.h>
#include <ocidl.h>
#include <oleauto.h>
#include <oleidl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

namespace {

namespace mc = nemar::menu_control;
using nemar::ComPtr;

// Drives the control from outside through its COM interfaces, with a host window and an event sink
// standing in for the menu host. The fixture creates and activates the control, then connects the
// sink, which records each event and can call back into the control while the event is still being
// raised. Loading finishes through the window's message queue, so tests pump messages before they
// look at the recorded events, whereas touches are sent straight to the window and can be checked
// at once. Most tests load a movie, clear the record, touch the stage and compare what was raised.
struct Event {
    DISPID id;
    std::vector<std::u16string> arguments;  // in the order written

    bool operator==(const Event&) const = default;
};

// Lets a failed comparison print events as an id and readable words.
std::ostream& operator<<(std::ostream& out, const Event& event) {
    out << event.id;
    for (const auto& argument : event.arguments) out << " " << nemar::Utf16ToUtf8(argument);
    return out;
}

// The host's side of the events: records each and, like the menu host, answers "SETVALUE"
// by setting the variable on the control from inside the event. A member of the test, which
// holds the first reference.
class RecordingSink
    : public nemar::ComObject<nemar::Implements<IDispatch, IID_IDispatch, DIID_MenuControlEvents>> {
public:
    // Does nothing on the last release, because the sink is a member of the test and its storage
    // is not the sink's to free.
    void LastReleased() noexcept override {}
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, WCHAR**, UINT, LCID, DISPID*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) noexcept override {
        Event event{id, {}};
        // Automation passes arguments last first, so counting down restores the written order:
        // with two arguments, index 1 is read, then 0. Each is read as a string without looking at
        // its type, so the sink suits only events whose arguments are all strings.
        for (UINT i = params ? params->cArgs : 0; i-- > 0;)
            event.arguments.emplace_back(params->rgvarg[i].bstrVal,
                                         SysStringLen(params->rgvarg[i].bstrVal));
        // Recorded before the callback runs, so events raised from inside it land after this one.
        // The callback gets the local copy, which stays valid when the vector grows or is cleared.
        events.push_back(event);
        if (onEvent) onEvent(event);
        return S_OK;
    }

    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;
};

// The fixture gives each test an activated control with no movie loaded yet and the sink
// connected. Tests put answers into m_answers before loading, or replace m_sink.onEvent to react
// differently.
class MenuControlTest : public nemar::testing::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(InstallFromImage("Windows/NM_MENUMOVIE.dll"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/MainFlash/DEFAULT.swf"));
        ASSERT_TRUE(InstallFromImage("Program Files/NemarApp/MainFlash/SUNSET.swf"));
        // S_OK is demanded, so the test also fails if COM was already initialised on this thread.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);

        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"MenuControlTestHost";
        RegisterClassW(&wc);
        m_host = CreateWindowExW(0, u"MenuControlTestHost", u"host", WS_POPUP | WS_VISIBLE, 0, 0,
                                 800, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_host, nullptr);

        // Created as the host creates it: by class id, through the model's registry.
        ASSERT_EQ(CoCreateInstance(CLSID_MenuControl, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   m_control.OutVoid()),
                  S_OK);
        ComPtr<IOleObject> ole;
        ASSERT_EQ(m_control.As(IID_IOleObject, &ole), S_OK);
        const RECT place{0, 0, 801, 449};
        // Activation comes before GetWindow below, since the parent window and the rectangle reach
        // the control only through this call.
        ASSERT_EQ(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, m_host, &place), S_OK);
        ComPtr<IOleInPlaceObject> inPlace;
        ASSERT_EQ(m_control.As(IID_IOleInPlaceObject, &inPlace), S_OK);
        ASSERT_EQ(inPlace->GetWindow(&m_stage), S_OK);
        EXPECT_EQ(GetParent(m_stage), m_host);

        ComPtr<IConnectionPointContainer> container;
        ASSERT_EQ(m_control.As(IID_IConnectionPointContainer, &container), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID_MenuControlEvents, m_point.Out()), S_OK);
        // The cookie is kept because it is the only way to disconnect the sink again in TearDown.
        ASSERT_EQ(m_point->Advise(&m_sink, &m_cookie), S_OK);
        m_sink.onEvent = [this](const Event& event) { AnswerLikeTheHost(event); };
    }

    void TearDown() override {
        // Disconnects the sink first, so that closing the control cannot raise events into a test
        // that is being taken down. The guards here allow for a SetUp that stopped half way.
        if (m_point) m_point->Unadvise(m_cookie);
        m_point.Reset();
        ComPtr<IOleObject> ole;
        if (m_control && SUCCEEDED(m_control.As(IID_IOleObject, &ole))) ole->Close(OLECLOSE_NOSAVE);
        ole.Reset();
        // The last references go before COM is uninitialised; after that the control's library
        // could no longer be called.
        m_control.Reset();
        if (m_host) DestroyWindow(m_host);
        CoFreeUnusedLibraries();
        CoUninitialize();
        // One reference is the test's own; a higher count means that a connection was not given
        // back.
        EXPECT_EQ(m_sink.References(), 1u) << "the control kept a reference on the sink";
        DeviceTest::TearDown();
    }

    void AnswerLikeTheHost(const Event& event) {
        // The id is checked first because the loaded event has no arguments, so arguments[0] must
        // not be read for it.
        if (event.id != mc::kEventCommand || event.arguments[0] != mc::kCommandSetValue) return;
        auto answer = m_answers.find(event.arguments[1]);
        // A question with no entry in m_answers stays unanswered. The call goes back into the
        // control while it is still raising the event.
        if (answer != m_answers.end()) Call(mc::kSetVariable, {answer->first, answer->second});
    }

    // Invokes an operation with string arguments (in the order written).
    HRESULT Call(DISPID id, std::vector<std::u16string> arguments = {}, VARIANT* result = nullptr) {
        std::vector<VARIANTARG> variants(arguments.size());
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            // Filled from the back: for {name, value}, the name goes to index 1 and the value to
            // index 0.
            VARIANTARG& variant = variants[arguments.size() - 1 - i];
            VariantInit(&variant);
            variant.vt = VT_BSTR;
            variant.bstrVal = SysAllocStringLen(arguments[i].data(), UINT(arguments[i].size()));
        }
        DISPPARAMS params{variants.data(), nullptr, UINT(variants.size()), 0};
        HRESULT hr = m_control->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr,
                                       nullptr);
        // The caller owns the argument strings and frees them after the call; a result, if asked
        // for, is left to the caller of Call.
        for (VARIANTARG& variant : variants) VariantClear(&variant);
        return hr;
    }

    // Separate from Call because the layer must be a number, and Call passes strings only.
    HRESULT Load(const std::u16string& url) {
        VARIANTARG arguments[2];
        VariantInit(&arguments[0]);
        VariantInit(&arguments[1]);
        arguments[1].vt = VT_I4;  // layer, written first
        arguments[1].lVal = 0;
        arguments[0].vt = VT_BSTR;
        arguments[0].bstrVal = SysAllocStringLen(url.data(), UINT(url.size()));
        DISPPARAMS params{arguments, nullptr, 2, 0};
        HRESULT hr = m_control->Invoke(mc::kLoadMovie, IID_NULL, 0, DISPATCH_METHOD, &params,
                                       nullptr, nullptr, nullptr);
        // Only the URL owns memory; the integer layer needs no clearing.
        VariantClear(&arguments[0]);
        return hr;
    }

    // Loads a movie and lets the control ask its questions.
    void LoadAndSettle(const std::u16string& url) {
        // Cleared before loading, as a loaded event left from an earlier movie would end the wait
        // at once. The questions of this load stay in the record, so tests that compare whole
        // event lists clear it again afterwards.
        m_sink.events.clear();
        ASSERT_EQ(Load(url), S_OK);
        ASSERT_TRUE(PumpUntil([&] { return Saw(mc::kEventLoaded); }));
    }

    bool Saw(DISPID id) const {
        for (const Event& event : m_sink.events)
            if (event.id == id) return true;
        return false;
    }

    // Runs the test thread's messages until predicate() holds.
    template <class Predicate>
    bool PumpUntil(Predicate predicate, DWORD timeoutMs = nemar::testing::kLongWaitMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!predicate()) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            // Asked again after the messages ran and before the clock is read, so a condition met
            // by the last message is not reported as a timeout.
            if (predicate()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Everything queued now, and nothing more.
    void Drain() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    void Touch(POINT down, POINT up) {
        // SendMessageW calls the window procedure directly on this thread, so both messages have
        // been handled when Touch returns and no pumping is needed.
        SendMessageW(m_stage, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        SendMessageW(m_stage, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    }
    void Tap(POINT point) { Touch(point, point); }

    // The words the taps raised, in order.
    std::vector<std::u16string> Commands() const {
        // Keeps only the run commands, so questions and arrangement events in the record do not
        // matter to callers. Tests that must rule out stray events compare m_sink.events instead.
        std::vector<std::u16string> words;
        for (const Event& event : m_sink.events)
            if (event.id == mc::kEventCommand && event.arguments[0] == mc::kCommandRun)
                words.push_back(event.arguments[1]);
        return words;
    }

    bool IsPlaying() {
        VARIANT result;
        EXPECT_EQ(Call(mc::kIsPlaying, {}, &result), S_OK);
        EXPECT_EQ(result.vt, VT_BOOL);
        // VARIANT_TRUE is -1, not 1, so the value is compared with the constant.
        return result.boolVal == VARIANT_TRUE;
    }

    std::u16string Variable(const std::u16string& name) {
        VARIANT result;
        EXPECT_EQ(Call(mc::kGetVariable, {name}, &result), S_OK);
        EXPECT_EQ(result.vt, VT_BSTR);
        // Copied by its stored length before VariantClear frees the string, which the caller owns.
        std::u16string value(result.bstrVal, SysStringLen(result.bstrVal));
        VariantClear(&result);
        return value;
    }

    void WriteDeviceFile(const std::string& devicePath, const std::string& bytes) {
        std::filesystem::path host = HostPath(devicePath);
        std::filesystem::create_directories(host.parent_path());
        // Binary mode keeps the bytes exactly as given.
        std::FILE* file = std::fopen(host.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    static constexpr char16_t kDefaultMovie[] =
        u"file:///\\Program Files\\NemarApp\\MainFlash\\DEFAULT.swf";
    static constexpr char16_t kSunsetMovie[] =
        u"file:///\\Program Files\\NemarApp\\MainFlash\\SUNSET.swf";
    // Tile centres of the 4 x 2 and 3 x 2 grids.
    static constexpr POINT kFourByTwoSlot4{142, 324};   // first tile of the second row
    static constexpr POINT kFourByTwoSlot0{142, 150};
    static constexpr POINT kThreeByTwoSlot1{400, 150};  // middle tile of the first row

    HWND m_host = nullptr;
    HWND m_stage = nullptr;
    ComPtr<IDispatch> m_control;
    ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
    // Lives inside the test object, so the control must have let go of it before the test is
    // destroyed.
    RecordingSink m_sink;
    // Variable name to value, looked up at the moment the control asks for it.
    std::map<std::u16string, std::u16string> m_answers;
};

TEST_F(MenuControlTest, NamesGiveTheContractsDispatchIds) {
    struct Case {
        const char16_t* name;
        DISPID id;
    };
    // The odd spellings show that names match whatever their case; an unknown name and an empty
    // one both fail.
    const Case kCases[] = {
        {u"Play", mc::kPlay},           {u"stop", mc::kStop},
        {u"ISPLAYING", mc::kIsPlaying}, {u"LoadMovie", mc::kLoadMovie},
        {u"SetVariable", mc::kSetVariable}, {u"GetVariable", mc::kGetVariable},
        {u"Pause", mc::kPause},         {u"Rewind", DISPID_UNKNOWN},
        {u"", DISPID_UNKNOWN},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.name));
        WCHAR* names[] = {const_cast<WCHAR*>(c.name)};
        // Starts at 0, which differs from DISPID_UNKNOWN (-1), so the check below proves that the
        // id is written even on failure.
        DISPID id = 0;
        HRESULT hr = m_control->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        EXPECT_EQ(hr, c.id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK);
        EXPECT_EQ(id, c.id);
    }
    // Named parameters are not known.
    WCHAR* withParameter[] = {const_cast<WCHAR*>(u"LoadMovie"), const_cast<WCHAR*>(u"layer")};
    DISPID ids[2] = {};
    EXPECT_EQ(m_control->GetIDsOfNames(IID_NULL, withParameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
    // The call as a whole fails, yet the member's id is still filled in; only the parameter's is
    // unknown.
    EXPECT_EQ(ids[0], mc::kLoadMovie);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST_F(MenuControlTest, BadCallsGetAutomationErrors) {
    // An id outside the contract is refused as an unknown member, while a known one with too many
    // or too few arguments gets the count error.
    EXPECT_EQ(Call(111), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(mc::kPlay, {u"extra"}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(mc::kSetVariable, {u"only a name"}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(mc::kGetVariable), DISP_E_BADPARAMCOUNT);

    // LoadMovie("x", url): the layer is not a number; the error names it (rgvarg index 1).
    VARIANTARG arguments[2];
    VariantInit(&arguments[0]);
    VariantInit(&arguments[1]);
    arguments[1].vt = VT_BSTR;
    arguments[1].bstrVal = SysAllocString(u"x");
    arguments[0].vt = VT_BSTR;
    arguments[0].bstrVal = SysAllocString(kDefaultMovie);
    DISPPARAMS params{arguments, nullptr, 2, 0};
    // Starts at a value no index here can have, so an argument error left unwritten would show.
    UINT argumentError = 99;
    EXPECT_EQ(m_control->Invoke(mc::kLoadMovie, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                nullptr, &argumentError),
              DISP_E_TYPEMISMATCH);
    // The layer is written first and so sits last, at index 1 of 2.
    EXPECT_EQ(argumentError, 1u);
    // SetVariable(name, 5): the value is not a string.
    VariantClear(&arguments[0]);
    // The same two slots serve again: index 1 still holds "x", now a valid variable name, and
    // index 0 becomes the wrong type.
    arguments[0].vt = VT_I4;
    arguments[0].lVal = 5;
    EXPECT_EQ(m_control->Invoke(mc::kSetVariable, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                nullptr, &argumentError),
              DISP_E_TYPEMISMATCH);
    // Was 1 after the previous call, so 0 shows that it was written anew.
    EXPECT_EQ(argumentError, 0u);
    VariantClear(&arguments[1]);

    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Invoke's interface id is reserved and must be IID_NULL; anything else is refused even for a
    // valid operation.
    EXPECT_EQ(m_control->Invoke(mc::kPlay, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr,
                                nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // Play takes no arguments, so a null parameter block counts as an empty one.
    EXPECT_EQ(m_control->Invoke(mc::kPlay, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr,
                                nullptr),
              S_OK);
}

TEST_F(MenuControlTest, PlayStopAndPauseShowInIsPlaying) {
    EXPECT_FALSE(IsPlaying());
    LoadAndSettle(kDefaultMovie);
    EXPECT_TRUE(IsPlaying());  // a movie plays once loaded
    struct Step {
        DISPID operation;
        bool playing;
    };
    // Starts from the playing state that loading leaves. The doubled Stop and Play show that
    // repeating an operation succeeds and does not toggle the state.
    const Step kSteps[] = {{mc::kPause, false}, {mc::kPlay, true}, {mc::kStop, false},
                           {mc::kStop, false},  {mc::kPlay, true}, {mc::kPlay, true}};
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.operation);
        EXPECT_EQ(Call(step.operation), S_OK);
        EXPECT_EQ(IsPlaying(), step.playing);
    }
}

TEST_F(MenuControlTest, ALoadedMovieAsksTheHostForItsVariables) {
    LoadAndSettle(kDefaultMovie);
    auto setValue = [](const char16_t* name) {
        return Event{mc::kEventCommand, {mc::kCommandSetValue, name}};
    };
    // Order and number both count: six questions, then the loaded event last, which is why
    // LoadAndSettle can wait for that one. No answers are set, so the questions do not depend on a
    // reply.
    const std::vector<Event> kExpected = {
        setValue(u"VisibleDMB"),     setValue(u"VisibleAlpha"),  setValue(u"OverseasVersion"),
        setValue(u"VisibleVUZGame"), setValue(u"VisibleMicon"),  setValue(u"setIconLocation"),
        Event{mc::kEventLoaded, {}},
    };
    EXPECT_EQ(m_sink.events, kExpected);
}

TEST_F(MenuControlTest, VariablesTheHostSetsHideAndShowEntries) {
    struct Case {
        const char16_t* dmb;
        const char16_t* word;  // of the first tile of the second row
    };
    const Case kCases[] = {{u"Y", u"RUN_DMB"}, {u"N", u"RUN_RECORDER"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.dmb));
        // Must be set before the load, since the control asks for it while the movie settles.
        m_answers[u"VisibleDMB"] = c.dmb;
        LoadAndSettle(kDefaultMovie);
        EXPECT_EQ(Variable(u"VisibleDMB"), c.dmb);
        Tap(kFourByTwoSlot4);
        // With "N" the entry disappears and the next one moves up into its slot, so the same tap
        // raises a different word.
        EXPECT_EQ(Commands(), std::vector<std::u16string>{c.word});
    }
    // A change after loading shows at once.
    ASSERT_EQ(Call(mc::kSetVariable, {u"VisibleDMB", u"Y"}), S_OK);
    // Drops the word recorded in the loop's last pass. That pass left the variable at "N", so
    // RUN_DMB below can come only from the new value.
    m_sink.events.clear();
    Tap(kFourByTwoSlot4);
    EXPECT_EQ(Commands(), std::vector<std::u16string>{u"RUN_DMB"});
}

TEST_F(MenuControlTest, TapsRaiseTheirWordExactlyAndOnlyOnATile) {
    LoadAndSettle(kDefaultMovie);
    m_sink.events.clear();
    Tap(kFourByTwoSlot0);
    // Pressed at (142, 150) and released at (142, 440): a release away from the pressed tile
    // raises nothing.
    Touch(kFourByTwoSlot0, {kFourByTwoSlot0.x, 440});  // slid off the tile: cancelled
    Tap({400, 20});                                    // the title band
    Tap(kFourByTwoSlot0);
    const Event kMusic{mc::kEventCommand, {u"COMMAND", u"RUN_VIDEOS"}};
    // The whole record is compared, so the cancelled touch and the tap on the title must leave no
    // event of any kind; only the first and last taps count.
    EXPECT_EQ(m_sink.events, (std::vector<Event>{kMusic, kMusic}));
}

TEST_F(MenuControlTest, PagesTurnAndTheHostKeepsTheArrangement) {
    LoadAndSettle(kDefaultMovie);
    m_sink.events.clear();
    // The finger moves 200 pixels to the left. The exact comparison below also shows that a swipe
    // does not run the tile it started or ended on.
    Touch({600, 200}, {400, 200});  // swipe left: the next page
    EXPECT_EQ(m_sink.events,
              (std::vector<Event>{{mc::kEventCommand, {u"GETVALUE", u"systemString"}}}));
    // The number before the bar is the page counted from zero: one turn from the first page gives
    // "1|".
    EXPECT_EQ(Variable(u"systemString"), u"1|");
    m_sink.events.clear();
    Tap(kFourByTwoSlot0);
    EXPECT_EQ(Commands(), std::vector<std::u16string>{u"RUN_DOCUMENTS"});

    // The next start of the menu: the host hands the kept arrangement back.
    m_answers[u"setIconLocation"] = u"2|";
    // The answer "2|" arrives during this load and opens the third page, without a swipe.
    LoadAndSettle(kDefaultMovie);
    m_sink.events.clear();
    Tap(kFourByTwoSlot0);
    EXPECT_EQ(Commands(), std::vector<std::u16string>{u"RUN_SOLITAIRE"});
}

TEST_F(MenuControlTest, AnotherThemeIsAnotherMenu) {
    // Loaded first so that the second load has to replace a menu already showing.
    LoadAndSettle(kDefaultMovie);
    LoadAndSettle(kSunsetMovie);  // as the host does on "WM_CHANGE_THEME"
    m_sink.events.clear();
    Tap(kThreeByTwoSlot1);
    EXPECT_EQ(Commands(), std::vector<std::u16string>{u"RUN_VIDEOS"});
}

TEST_F(MenuControlTest, MissingBlankAndForeignMovies) {
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would end.
    WriteDeviceFile("\\NAND\\real.swf", std::string("FWS\x06\x10\x00\x00\x00", 8));
    WriteDeviceFile("\\NAND\\own.swf", std::string("CWS\x09", 4));
    // A 1 x 1 grid has a single tile, so the shared tap point hits it as well as the first tile of
    // the 4 x 2 grid.
    WriteDeviceFile("\\NAND\\own.menu", "nemar-menu 1\ngrid 1x1\nitem RUN_POWEROFF Off\n");
    struct Case {
        const char16_t* url;
        std::vector<std::u16string> words;  // a tap on the first tile of a 4 x 2 grid
    };
    // The first two show an empty stage, the third falls back to the built-in menu, and the last
    // two find own.menu, the final one with both prefix and path in another case.
    const Case kCases[] = {
        {u"file:///\\NAND\\missing.swf", {}},
        {u"file:///", {}},
        {u"file:///\\NAND\\real.swf", {u"RUN_VIDEOS"}},     // the built-in menu
        {u"file:///\\NAND\\own.swf", {u"RUN_POWEROFF"}},    // its description beside it
        {u"FILE:///\\nand\\OWN.SWF", {u"RUN_POWEROFF"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(nemar::Utf16ToUtf8(c.url));
        m_sink.events.clear();
        ASSERT_EQ(Load(c.url), S_OK);
        // Drain instead of LoadAndSettle: the first two movies raise no loaded event, so waiting
        // for one would run into the timeout.
        Drain();
        Tap({200, 200});
        EXPECT_EQ(Commands(), c.words);
        if (c.words.empty()) {
            EXPECT_TRUE(m_sink.events.empty());  // no movie, no questions
        }
    }
}

// The host may load another movie, or drop its sink, from inside an event.
TEST_F(MenuControlTest, TheHostMayCallBackFromInsideAnEvent) {
    LoadAndSettle(kDefaultMovie);
    // Replaces the answering callback, so questions go unanswered from here on.
    m_sink.onEvent = [this](const Event& event) {
        if (event.arguments.size() == 2 && event.arguments[1] == u"RUN_VIDEOS") {
            // Runs while the control is still inside the tap that raised the word: the menu goes
            // away and the sink is disconnected before that call returns.
            Load(u"file:///");
            m_point->Unadvise(m_cookie);
        }
    };
    m_sink.events.clear();
    Tap(kFourByTwoSlot0);
    Tap(kFourByTwoSlot0);
    // One word only: by the second tap the movie is blank and the sink no longer listens.
    EXPECT_EQ(Commands(), std::vector<std::u16string>{u"RUN_VIDEOS"});
    // The cookie was already given back inside the event, so a second attempt finds no connection.
    EXPECT_EQ(m_point->Unadvise(m_cookie), CONNECT_E_NOCONNECTION);
}

// The host finds the events point as the first its container enumerates.
TEST_F(MenuControlTest, TheEventsPointIsTheOneEnumerated) {
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(m_control.As(IID_IConnectionPointContainer, &container), S_OK);
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.Out()), S_OK);
    IConnectionPoint* found[2] = {};
    ULONG fetched = 0;
    // Two are asked for and one exists, so Next hands over that one and reports S_FALSE for the
    // shortfall.
    EXPECT_EQ(points->Next(2, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    // The same object that FindConnectionPoint gave the fixture, not just one of the same kind.
    EXPECT_EQ(found[0], m_point.Get());
    IID iid{};
    EXPECT_EQ(found[0]->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, DIID_MenuControlEvents);
    // Next hands out a reference the caller must release; without this the control would be kept
    // alive past TearDown.
    found[0]->Release();
    EXPECT_EQ(points->Next(1, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(points->Reset(), S_OK);
    ComPtr<IEnumConnectionPoints> copy;
    ASSERT_EQ(points->Clone(copy.Out()), S_OK);
    // The copy is moved to its end on its own; the original still delivers the point below, so the
    // two keep separate positions.
    EXPECT_EQ(copy->Skip(1), S_OK);
    // The count may be null because only one element is asked for.
    EXPECT_EQ(copy->Next(1, found, nullptr), S_FALSE);
    EXPECT_EQ(points->Next(1, found, nullptr), S_OK);
    found[0]->Release();
    ComPtr<IConnectionPoint> other;
    // An interface id other than the events interface has no connection point.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, other.Out()), CONNECT_E_NOCONNECTION);
}

TEST_F(MenuControlTest, ItsOwnRegistrationWritesWhatTheModelRegistryHolds) {
    const std::string key = "HKCR\\CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";
    auto server = RegRead(key + "\\InprocServer32", "");
    // RegRead gives the value in quoted form with doubled backslashes, hence the escaping.
    EXPECT_EQ(server, "\"\\\\Windows\\\\NM_MENUMOVIE.dll\"");
    // Loaded directly to reach its exports. The fixture's control uses the same library, so this
    // only adds a reference, which FreeLibrary gives back.
    HMODULE module = LoadLibraryW(u"\\Windows\\NM_MENUMOVIE.dll");
    ASSERT_NE(module, nullptr);
    using Export = HRESULT (*)();
    auto unregister = reinterpret_cast<Export>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
    auto registerServer = reinterpret_cast<Export>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    ASSERT_TRUE(unregister && registerServer);
    // Unregistering comes first, so that the values read after DllRegisterServer must have been
    // written by it and cannot be the installed ones.
    EXPECT_EQ(unregister(), S_OK);
    EXPECT_EQ(RegRead(key + "\\InprocServer32", ""), std::nullopt);
    EXPECT_EQ(registerServer(), S_OK);
    // Compared with the value read at the start, so registration must restore exactly what the
    // device was installed with.
    EXPECT_EQ(RegRead(key + "\\InprocServer32", ""), server);
    EXPECT_EQ(RegRead(key + "\\InprocServer32", "ThreadingModel"), "\"Apartment\"");
    FreeLibrary(module);
}

}  // namespace
