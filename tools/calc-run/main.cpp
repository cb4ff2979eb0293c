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

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnfinished = 1;
constexpr int kExitUsage = 2;
constexpr int kExitBusyKeyUnused = 3;
constexpr int kExitNoQrPicture = 4;

struct RunResult {
    bool finished;
    std::size_t keysDelivered;
    kv::emu::host::U8Control::Vram display;
    std::size_t busyDisplays;
    std::vector<std::string> unusedBusyKeys;
    std::optional<calcrun::QrShown> qr;
};

RunResult Run(const std::vector<calcrun::NamedKey>& keys, const calcrun::Options& options) {
    calcrun::KeyFeeder feeder(keys, options.fast);
    kv::emu::host::HostBindings bindings = kv::emu::host::DefaultHostBindings(
        &kv::emu::companion::IsResetKey, &kv::emu::companion::IsBreakKey);
    bindings.clock = &feeder;
    std::atomic<kv::emu::host::U8Control*> busyHost{nullptr};
    kv::platform::messages::HeadlessReceiver mainWindow(
        [&](const kv::platform::messages::Message& message) -> kv::platform::messages::LRESULT {
            kv::emu::host::U8Control* host = busyHost.load();
            if (message.id == kv::platform::messages::WM_EMU_LCD_UPDATE && host != nullptr &&
                host->BusyFlag)
                feeder.OnBusyDisplay();
            return 0;
        });
    kv::emu::host::U8Control host(bindings);
    busyHost = &host;
    feeder.Attach(host);
    host.SetUpSimulator(mainWindow.Handle());
    bool finished = feeder.WaitFinished(options.timeoutMs);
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

void PrintDisplay(const kv::emu::host::U8Control::Vram& display) {
    std::string line = "indicators:";
    auto lit = calcrun::LitIndicators(display);
    if (lit.empty()) line += " -";
    for (const auto& name : lit) line += ' ' + name;
    std::printf("%s\n%s", line.c_str(), calcrun::DotPicture(display).c_str());
}

// The display's text; the QR code's dots are no text, so they are left out
// and the code is named by its link instead.
void PrintText(const RunResult& result) {
    kv::emu::host::U8Control::Vram display = result.display;
    if (result.qr) display = calcrun::WithoutQrPicture(display, result.qr->kind);
    std::printf("%s", calcrun::DecodeDisplayText(display).value_or("").c_str());
    if (result.qr) {
        std::printf("QR code (version %d): %s\n", calcrun::QrVersion(result.qr->kind),
                    result.qr->link.c_str());
    }
}

bool WriteQrPicture(const RunResult& result, const std::string& path) {
    if (!result.qr) {
        std::fprintf(stderr, "calc-run: no QR code is shown after the keys; %s not written\n",
                     path.c_str());
        return false;
    }
    std::string error;
    if (!u8::writeFileAtomically(path, calcrun::QrPng(result.display, result.qr->kind), error)) {
        std::fprintf(stderr, "calc-run: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = calcrun::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "calc-run: %s\n%s", error.c_str(), calcrun::kUsage);
        return kExitUsage;
    }
    if (options->help) {
        std::printf("%s", calcrun::kUsage);
        return kExitOk;
    }
    std::vector<std::string> unknown;
    auto keys = calcrun::ParseKeys(options->keys, unknown);
    if (!unknown.empty()) {
        for (const auto& word : unknown)
            std::fprintf(stderr, "calc-run: no key named \"%s\"\n", word.c_str());
        return kExitUsage;
    }
    if (options->text && !calcrun::DecodeDisplayText(kv::emu::host::U8Control::Vram{})) {
        std::fprintf(stderr, "calc-run: --text is not available in this build\n");
        return kExitUsage;
    }

    if (!kv::emu::companion::Load(error)) {
        std::fprintf(stderr, "calc-run: %s\n", error.c_str());
        return kExitUsage;
    }
    RunResult result = Run(keys, *options);

    if (options->text) {
        PrintText(result);
    } else {
        PrintDisplay(result.display);
    }
    if (options->busyCount) std::printf("busy displays: %zu\n", result.busyDisplays);
    if (!result.finished) {
        std::fprintf(stderr,
                     "calc-run: the firmware did not wait for a key after the last key in time "
                     "(%zu of %zu keys taken)\n",
                     result.keysDelivered, keys.size());
        return kExitUnfinished;
    }
    const bool pictureWritten = options->qrPng.empty() || WriteQrPicture(result, options->qrPng);
    for (const auto& name : result.unusedBusyKeys) {
        std::fprintf(stderr,
                     "calc-run: busy:%s was never used: no busy display came before the firmware "
                     "waited for a key\n",
                     name.c_str());
    }
    if (!result.unusedBusyKeys.empty()) return kExitBusyKeyUnused;
    return pictureWritten ? kExitOk : kExitNoQrPicture;
}
