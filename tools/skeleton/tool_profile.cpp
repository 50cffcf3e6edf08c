// The five tools' rows.
#include "tool_profile.h"

#include "device/program_messages.h"

namespace toolkit {

//                                        name           k  option icon PFL  program id
const ToolProfile kDeskpalProfile = {u"deskpal",    1, 24,  107, 129, kProgramOfficeTool,
                                     u"데스크팔", u"데스크팔 파일(*.cxd)", 24,
                                     kHookCommand | kHookTimer | kRepaintAfterTimer};
// With kScreenDepth, OnCreate asks GetScreenBpp for the depth at each start. There is no
// kRepaintAfterTimer, so OnTimer has to invalidate whatever it changes.
const ToolProfile kScribbleProfile = {u"scribble",   0, 107, 102, 106, kProgramMemoPad,
                                      u"메모장", u"메모장파일(*.mmo)", kScreenDepth,
                                      kHookCommand | kHookTimer};
// A null filter skips SetFileFilter, and kKeepDepth leaves AImage's target depth untouched.
const ToolProfile kCalculatorProfile = {u"Calculator", 0, 24,  102, 101, kProgramCalculator,
                                        u"계산기", nullptr, kKeepDepth,
                                        kHookCommand | kSwallowKeyDown};
// The fields go by position: the first 24 is the option word, the second the picture depth.
const ToolProfile kGlobetimeProfile = {u"globetime",  1, 24,  101, 102, kProgramWorldClock,
                                       u"세계시계", nullptr, 24,
                                       kHookCommand | kHookTimer | kRepaintAfterTimer};
// Icon 102 and container 101 match Calculator's numbers without a clash, as OpenSkin searches the
// tool's own module.
const ToolProfile kMeasurexProfile = {u"Converter",  0, 24,  102, 101, kProgramUnitConverter,
                                      u"도량형 환산기", nullptr, kKeepDepth, kHookCommand};

}  // namespace toolkit
