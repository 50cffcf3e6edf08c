// devicectl's hardware commands: press keys, flip the hold switch, plug cables and the SD
// card, attach a USB host or an HDMI display, set the battery, and show the hardware's state.
#include "devicectl/builtin_edids.h"
#include "devicectl/devicectl_commands.h"
#include "host/hardware_client.h"

#include <nemar/driver_contract.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace nemar::host {

namespace {

// Reads plain decimal digits only. Parsing into an unsigned type refuses a sign, so "-5" fails;
// the check on end refuses trailing text, so "12a" fails, and 4294967296 fails as out of range.
// Empty text fails too.
std::optional<std::uint32_t> Number(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> OnOff(std::string_view text) {
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

// One word of the command line and the value it stands for. HostName prints name.data() as a C
// string, so a name must be a string literal or otherwise end in a null.
template <class Value>
struct Named {
    std::string_view name;
    Value value;
};

// The match is exact, case included, and the first entry wins. N is deduced from the table, so a
// new row is found without any other change.
template <class Value, std::size_t N>
std::optional<Value> Lookup(const Named<Value> (&table)[N], std::string_view name) {
    for (const auto& entry : table) {
        if (entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

constexpr Named<std::uint32_t> kKeys[] = {
    {"power", KEYCODE_POWER}, {"volup", KEYCODE_VOLUP}, {"voldown", KEYCODE_VOLDOWN}};
// These are bits of the keyStatus word that RunState prints, so a cable plugged here shows there
// under the same name. RunPlug's usage text repeats the names and must follow a change.
constexpr Named<std::uint32_t> kPlugs[] = {{"usb", KEYSTATUS_USB},
                                           {"earphone", KEYSTATUS_EARPHONE},
                                           {"tv", KEYSTATUS_AVCABLE},
                                           {"hdmi", KEYSTATUS_HDMI},
                                           {"sd", KEYSTATUS_SDCARD}};
// Read both ways: RunUsbHost turns the word into the value, HostName the value back into the word.
constexpr Named<UsbHostKind> kHosts[] = {
    {"mass-storage", UsbHostKind::MassStorage}, {"mtp", UsbHostKind::Mtp},
    {"serial", UsbHostKind::Serial},            {"none", UsbHostKind::None}};

// Runs one change on the device, with the command's name in any message.
int Apply(const CommandContext& context, const char* what, HardwareOp op, std::uint32_t value,
          std::uint32_t extra = 0, std::span<const std::byte> data = {}) {
    // The commands check their arguments before they call Apply, so a mistyped command fails
    // without joining the device.
    if (!JoinDevice(context))
        return 1;
    if (DWORD error = ControlHardware(op, value, extra, data))
        return FailWith(what, error);
    return 0;
}

// Gives nullopt only when the file cannot be opened. An empty file gives an empty vector, which
// RunDisplay refuses by its size.
std::optional<std::vector<std::uint8_t>> ReadEdidFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

const char* HostName(std::uint32_t kind) {
    for (const auto& host : kHosts) {
        if (static_cast<std::uint32_t>(host.value) == kind)
            return host.name.data();
    }
    // A kind that is not in the table still prints, as "?", rather than failing the whole state
    // command.
    return "?";
}

// Nonzero counts as on, not just 1, so RunState can pass a masked status bit as it is.
const char* OnOffText(std::uint32_t value) { return value ? "on" : "off"; }

}  // namespace

int RunKey(const CommandContext& context) {
    const auto& a = context.args;
    std::optional<std::uint32_t> key = a.empty() ? std::nullopt : Lookup(kKeys, a[0]);
    // Without --hold the key is sent with 0. A bad number after --hold turns this into nullopt,
    // which the test below answers with the usage.
    std::optional<std::uint32_t> holdMs = 0;
    if (a.size() == 3 && a[1] == "--hold")
        holdMs = Number(a[2]);
    if (!key || !holdMs || (a.size() != 1 && a.size() != 3))
        return Fail("key: power|volup|voldown [--hold MS]");
    return Apply(context, "key", HardwareOp::PressKey, *key, *holdMs);
}

int RunHold(const CommandContext& context) {
    // The count is tested before args[0] is read, so a bare "hold" gets the usage.
    std::optional<bool> on = context.args.size() == 1 ? OnOff(context.args[0]) : std::nullopt;
    if (!on)
        return Fail("hold: on|off");
    return Apply(context, "hold", HardwareOp::SetHold, *on ? 1 : 0);
}

int RunPlug(const CommandContext& context) {
    const auto& a = context.args;
    std::optional<std::uint32_t> bit = a.size() == 2 ? Lookup(kPlugs, a[0]) : std::nullopt;
    std::optional<bool> on = a.size() == 2 ? OnOff(a[1]) : std::nullopt;
    if (!bit || !on)
        return Fail("plug: usb|earphone|tv|hdmi|sd on|off");
    // The bit says which plug and the extra value says whether it goes in (1) or out (0).
    return Apply(context, "plug", HardwareOp::Plug, *bit, *on ? 1 : 0);
}

int RunUsbHost(const CommandContext& context) {
    std::optional<UsbHostKind> host =
        context.args.size() == 1 ? Lookup(kHosts, context.args[0]) : std::nullopt;
    // "none" is an entry of the table like the others, so it passes this test and is sent as a
    // value of its own.
    if (!host)
        return Fail("usbhost: mass-storage|mtp|serial|none");
    return Apply(context, "usbhost", HardwareOp::SetUsbHost, static_cast<std::uint32_t>(*host));
}

int RunBattery(const CommandContext& context) {
    const auto& a = context.args;
    std::optional<std::uint32_t> percent = a.empty() ? std::nullopt : Number(a[0]);
    bool ac = a.size() == 2 && a[1] == "--ac";
    // Number has already refused negative text, so only the upper bound is left to test: 100
    // passes, 101 does not.
    if (!percent || *percent > 100 || (a.size() == 2 && !ac) || a.size() > 2)
        return Fail("battery: PERCENT (0-100) [--ac]");
    // Charge and AC flag travel in one request: "battery 40" sends 40 and 0, "battery 40 --ac"
    // sends 40 and 1.
    return Apply(context, "battery", HardwareOp::SetBattery, *percent, ac ? 1 : 0);
}

int RunDisplay(const CommandContext& context) {
    const auto& a = context.args;
    // Detaching is the same operation as attaching, only without EDID bytes.
    if (a.size() == 2 && a[0] == "hdmi" && a[1] == "off")
        return Apply(context, "display", HardwareOp::AttachDisplay, 0);
    if (a.size() != 3 || a[0] != "hdmi" || a[1] != "--edid")
        return Fail(std::string("display: hdmi --edid FILE|builtin-NAME (") + kBuiltinEdidNames +
                    ") | hdmi off");
    constexpr std::string_view kBuiltin = "builtin-";
    // The prefix decides before the disk is looked at. A file whose own name starts with
    // "builtin-" needs a path in front, such as "./builtin-x".
    std::optional<std::vector<std::uint8_t>> edid =
        a[2].starts_with(kBuiltin) ? BuiltinEdid(std::string_view(a[2]).substr(kBuiltin.size()))
                                   : ReadEdidFile(a[2]);
    if (!edid)
        return Fail("display: no EDID " + a[2]);
    // The empty test is needed because 0 % 128 is 0, and an empty EDID would send the same request
    // as "hdmi off". Sizes 128, 256, 384 and 512 pass.
    if (edid->empty() || edid->size() % 128 != 0 || edid->size() > 512)
        return Fail("display: an EDID is 1 to 4 blocks of 128 bytes");
    // The span only views the bytes; edid owns them and lives until Apply has returned.
    return Apply(context, "display", HardwareOp::AttachDisplay, 0, 0,
                 std::as_bytes(std::span(*edid)));
}

namespace {

const char* PowerStateName(std::uint32_t state) {
    // The state is the index, so the order is the mapping: 0 is "on", 3 is "off", and 4 or more
    // gives "?".
    static const char* const kNames[] = {"on", "user idle", "suspended", "off"};
    return state < std::size(kNames) ? kNames[state] : "?";
}

}  // namespace

int RunState(const CommandContext& context) {
    if (!context.args.empty())
        return Fail("state takes no arguments");
    if (!JoinDevice(context))
        return 1;
    HardwareReply s{};
    if (DWORD error = ReadHardwareState(&s))
        return FailWith("state", error);
    // Masks one bit out of keyStatus; the plug lines below and the hold switch share it.
    auto bit = [&s](std::uint32_t b) { return OnOffText(s.keyStatus & b); };
    std::printf("key: %u  hold: %s\n", s.pressedKey, bit(KEYSTATUS_HOLD));
    std::printf("usb: %s  earphone: %s  tv: %s  hdmi: %s  sd: %s\n", bit(KEYSTATUS_USB),
                bit(KEYSTATUS_EARPHONE), bit(KEYSTATUS_AVCABLE), bit(KEYSTATUS_HDMI),
                bit(KEYSTATUS_SDCARD));
    std::printf("usbhost: %s\n", HostName(s.usbHost));
    std::printf("battery: %u%%%s\n", s.batteryPercent, s.acLine ? " ac" : "");
    std::printf("power: %s\n", PowerStateName(s.powerState));
    // A timeout of 0 leaves out the "off after" part instead of printing "off after 0 s".
    if (s.backlightTimeoutS)
        std::printf("backlight: %s level %u, off after %u s\n", OnOffText(s.backlightOn),
                    s.backlightLevel, s.backlightTimeoutS);
    else
        std::printf("backlight: %s level %u\n", OnOffText(s.backlightOn), s.backlightLevel);
    std::printf("amplifier: route %u level %u spdif %s\n", s.speakerRoute, s.amplifierLevel,
                OnOffText(s.spdif));
    std::printf("microphone: %s gain %u\n", OnOffText(s.micInputOn), s.micGain);
    std::printf("wifi: %s\n", OnOffText(s.wifiOn));
    std::printf("tv: mode %u %s\n", s.tvMode, s.tvStarted ? "started" : "stopped");
    std::printf("hdmi: %s %s %s, display edid %u bytes\n", s.hdmiPowered ? "powered" : "off",
                s.hdmiStarted ? "started" : "stopped", s.hdmiLinkMode ? "hdmi" : "dvi",
                s.edidBytes);
    // Indexed by liveOutput, so the order matters: 0 lcd, 1 tv, 2 hdmi. The size test below keeps
    // a larger value from reading past the table.
    static const char* const kOutputs[] = {"lcd", "tv", "hdmi"};
    std::printf("output: %s %ux%u, display mode %u, 3d panel: %s\n",
                s.liveOutput < std::size(kOutputs) ? kOutputs[s.liveOutput] : "?", s.outputWidth,
                s.outputHeight, s.displayMode, OnOffText(s.stereoPanel));
    return 0;
}

}  // namespace nemar::host
