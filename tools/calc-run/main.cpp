// calc-run: the calculator without a window. Runs our firmware on the
// simulator under the emulation host, presses keys and prints the display.
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "emu/companion/Companion.h"
#include "emu/host/DefaultBindings.h"
#include "emu/host/U8Control.h"
#include "platform/messages/HeadlessReceiver.h"
#include "tools/calc-run/DisplayPicture.h"
#include "tools/calc-run/DisplayText.h"
#include "tools/calc-run/KeyFeeder.h"
#include "tools/calc-run/KeyNames.h"
#include "tools/calc-run/Options.h"
#include "tools/calc-run/QrPicture.h"
#include "u8/AtomicFile.h"

namespace kv::tools::calc_run {

namespace {

// The exit statuses scripts see; kUsage lists the same numbers.
constexpr int kExitOk = 0;
constexpr int kExitUnfinished = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBusyKeyUnused = 3;
constexpr int kExitNoQrPicture = 4;

// What is left of a run once the host is gone: copies only, so it can be printed after the
// simulator has stopped. When `finished` is false, display and qr are what the host held when the
// time ran out.
struct RunResult {
    bool finished;
    std::size_t keysDelivered;
    emu::host::U8Control::Vram display;
    std::size_t busyDisplays;
    std::vector<std::string> unusedBusyKeys;
    std::optional<QrShown> qr;
};

// Runs the firmware on the simulator until the feeder has seen the key wait after the last key, or
// the time limit passes. The feeder is declared before the host because the host's bindings point
// at it, so it is destroyed after the host.
RunResult Run(const std::vector<NamedKey>& keys, const Options& options) {
    KeyFeeder feeder(keys, options.fast);
    emu::host::HostBindings bindings = emu::host::DefaultHostBindings(
        &kv::emu::companion::IsResetKey, &kv::emu::companion::IsBreakKey);
    bindings.clock = &feeder;
    // The receiver needs the host for its busy flag, but the host is built after it. Until the
    // pointer is set, messages are ignored. It is atomic because display updates are handled while
    // the simulator thread waits, thus on another thread.
    std::atomic<emu::host::U8Control*> busyHost{nullptr};
    platform::messages::HeadlessReceiver mainWindow(
        [&](const platform::messages::Message& message) -> platform::messages::LRESULT {
            emu::host::U8Control* host = busyHost.load();
            // Only a display update drawn with the busy flag set counts as a busy display;
            // ordinary redraws must not use up a busy key.
            if (message.id == platform::messages::WM_EMU_LCD_UPDATE && host != nullptr &&
                host->BusyFlag)
                feeder.OnBusyDisplay();
            return 0;
        });
    emu::host::U8Control host(bindings);
    busyHost = &host;
    // Has to come before SetUpSimulator: the first key wait pushes a key through this pointer.
    feeder.Attach(host);
    host.SetUpSimulator(mainWindow.Handle());
    bool finished = feeder.WaitFinished(options.timeoutMs);
    // Gathered while the simulator is still up. After a finished run Display and Qr return what
    // the feeder saved at the last key wait; after a timeout they read the live host.
    RunResult result{finished,
                     feeder.KeysDelivered(),
                     feeder.Display(),
                     feeder.BusyDisplays(),
                     feeder.UnusedBusyKeys(),
                     feeder.Qr()};
    host.StopSimulator();
    mainWindow.Close();  // a service still waiting in a send returns
    return result;
}

void PrintDisplay(const emu::host::U8Control::Vram& display) {
    std::string line = "indicators:";
    auto lit = LitIndicators(display);
    // A lone dash marks that no indicator is lit, so the line is never left without a value.
    if (lit.empty()) line += " -";
    for (const auto& name : lit) line += ' ' + name;
    std::printf("%s\n%s", line.c_str(), DotPicture(display).c_str());
}

// The display's text; the QR code's dots are no text, so they are left out
// and the code is named by its link instead.
void PrintText(const RunResult& result) {
    // A copy is cleared, because WriteQrPicture later cuts the code from result.display.
    emu::host::U8Control::Vram display = result.display;
    if (result.qr) display = WithoutQrPicture(display, result.qr->kind);
    std::printf("%s", DecodeDisplayText(display).value_or("").c_str());
    if (result.qr) {
        std::printf("QR code (version %d): %s\n", QrVersion(result.qr->kind),
                    result.qr->link.c_str());
    }
}

// False, with a message on stderr, when no code is shown or the file cannot be written; main turns
// that into its own exit status.
bool WriteQrPicture(const RunResult& result, const std::string& path) {
    if (!result.qr) {
        std::fprintf(stderr, "calc-run: no QR code is shown after the keys; %s not written\n",
                     path.c_str());
        return false;
    }
    std::string error;
    if (!u8::writeFileAtomically(path, QrPng(result.display, result.qr->kind), error)) {
        std::fprintf(stderr, "calc-run: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

}  // namespace kv::tools::calc_run

// Checks everything that can fail early, the arguments, the key words and the text decoder, before
// the companion is loaded and the firmware started. The display goes to stdout and messages go to
// stderr, so the output can be piped.
int main(int argc, char** argv) {
    std::string error;
    auto options =
        kv::tools::calc_run::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "calc-run: %s\n%s", error.c_str(), kv::tools::calc_run::kUsage);
        return kv::tools::calc_run::kExitUsage;
    }
    if (options->help) {
        std::printf("%s", kv::tools::calc_run::kUsage);
        return kv::tools::calc_run::kExitOk;
    }
    std::vector<std::string> unknown;
    auto keys = kv::tools::calc_run::ParseKeys(options->keys, unknown);
    // All unknown words are reported in one go, and no key is pressed if even one is wrong.
    if (!unknown.empty()) {
        for (const auto& word : unknown)
            std::fprintf(stderr, "calc-run: no key named \"%s\"\n", word.c_str());
        return kv::tools::calc_run::kExitUsage;
    }
    // Tries the decoder on a blank display, so a build without it fails at once and not after a
    // whole run.
    if (options->text &&
        !kv::tools::calc_run::DecodeDisplayText(kv::emu::host::U8Control::Vram{})) {
        std::fprintf(stderr, "calc-run: --text is not available in this build\n");
        return kv::tools::calc_run::kExitUsage;
    }

    if (!kv::emu::companion::Load(error)) {
        std::fprintf(stderr, "calc-run: %s\n", error.c_str());
        return kv::tools::calc_run::kExitUsage;
    }
    kv::tools::calc_run::RunResult result = kv::tools::calc_run::Run(keys, *options);

    // Printed before the checks below, so a run that timed out or left a busy key unused still
    // shows its display.
    if (options->text) {
        kv::tools::calc_run::PrintText(result);
    } else {
        kv::tools::calc_run::PrintDisplay(result.display);
    }
    if (options->busyCount) std::printf("busy displays: %zu\n", result.busyDisplays);
    if (!result.finished) {
        std::fprintf(stderr,
                     "calc-run: the firmware did not wait for a key after the last key in time "
                     "(%zu of %zu keys taken)\n",
                     result.keysDelivered, keys.size());
        return kv::tools::calc_run::kExitUnfinished;
    }
    // Without --qr-png this counts as written. The file is tried even when busy keys were left
    // over.
    const bool pictureWritten =
        options->qrPng.empty() || kv::tools::calc_run::WriteQrPicture(result, options->qrPng);
    for (const auto& name : result.unusedBusyKeys) {
        std::fprintf(stderr,
                     "calc-run: busy:%s was never used: no busy display came before the firmware "
                     "waited for a key\n",
                     name.c_str());
    }
    // An unused busy key outranks a missing picture: if both happen the status is 3, not 4, though
    // both messages are printed.
    if (!result.unusedBusyKeys.empty()) return kv::tools::calc_run::kExitBusyKeyUnused;
    return pictureWritten ? kv::tools::calc_run::kExitOk : kv::tools::calc_run::kExitNoQrPicture;
}
