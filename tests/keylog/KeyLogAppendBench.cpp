// Benchmark: the cost of one key added to a shown key log as it fills up
// (first and last hundred of 1500 keys, each followed by the scroll to the
// end, as the main window does), and of one copy of the full log.
//   keylog_append_bench            (offscreen; QT_QPA_PLATFORM=xcb for a real X server)
#include <QApplication>
#include <QFontDatabase>
#include <chrono>
#include <cstdio>

#include "emu/companion/Companion.h"
#include "keylog/export/KeyLogExport.h"
#include "keylog/window/CmRichEdit.h"
#include "keylog/window/KeyLogCopy.h"
#include "keylog/window/KeylogEditor.h"
#include "ui/settings/MemoryProfileStore.h"

namespace kv::keylog::window {

namespace {

using Clock = std::chrono::steady_clock;

// A floating-point duration keeps the fractions of a microsecond, which add up over the hundred
// keys of a sum.
double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Stands in for the main window's command handling: it claims every command and does nothing, so
// no command's work gets into the times.
class NoCommands final : public ui::commands::CommandTarget {
  public:
    bool HandlesCommand(int) const override { return true; }
    void OnCommand(int) override {}
};

}  // namespace

}  // namespace kv::keylog::window

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment is kept, so the benchmark can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string error;
    if (!kv::emu::companion::Load(std::string(KV_BIN_DIR) + "/libCALCREST_T2.so", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QFontDatabase::addApplicationFont(QString::fromStdString(kv::emu::companion::KeyFontPath()));
    kv::ui::settings::MemoryProfileStore profile;
    kv::keylog::window::NoCommands commands;
    {
        // The editor is declared after the owner, the commands and the profile it is given
        // pointers to, and so is destroyed before them.
        QWidget owner;
        owner.show();
        kv::keylog::window::KeylogEditor log(
            kv::ui::toolwindow::ToolWindowOwner{&owner, &commands, {}, &profile});
        log.Create();
        // Handles the events left from creating the windows, so that they are not charged to the
        // first key.
        QApplication::processEvents();

        const KeyId one{1, 32};
        // Sums in microseconds for the first and the last hundred keys: [0] append, [1] scroll,
        // [2] repaint.
        double first[3] = {};
        double last[3] = {};
        for (int i = 0; i < kv::keylog::window::KeylogEditor::KEYLOG_MAX_KEYS; ++i) {
            // With a maximum of 1500, i from 0 to 99 goes to the first sums and 1400 to 1499 to
            // the last. The keys between get a null pointer: they take the same steps to fill the
            // log, but are not counted.
            double* sums = i < 100                                                        ? first
                           : i >= kv::keylog::window::KeylogEditor::KEYLOG_MAX_KEYS - 100 ? last
                                                                                          : nullptr;
            auto start = kv::keylog::window::Clock::now();
            log.AppendKey(one.id0, one.id1);
            if (sums) sums[0] += kv::keylog::window::MicrosecondsSince(start);
            start = kv::keylog::window::Clock::now();
            log.ScrollToEnd();
            if (sums) sums[1] += kv::keylog::window::MicrosecondsSince(start);
            start = kv::keylog::window::Clock::now();
            QApplication::processEvents();  // the repaint the key causes
            if (sums) sums[2] += kv::keylog::window::MicrosecondsSince(start);
        }
        std::printf("per key, us: append / scroll / repaint\n");
        // Each sum covers 100 keys, so dividing by 100 gives the mean per key. The key numbers in
        // the labels are fixed text and fit only a maximum of 1500.
        std::printf("keys 1-100:       %8.1f %8.1f %8.1f\n", first[0] / 100, first[1] / 100,
                    first[2] / 100);
        std::printf("keys 1401-1500:   %8.1f %8.1f %8.1f\n", last[0] / 100, last[1] / 100,
                    last[2] / 100);

        // The export works on the selection, so all keys are selected first, outside the timed
        // part.
        log.SelectAllKeys();
        const auto start = kv::keylog::window::Clock::now();
        const kv::keylog::export_::KeyLogExport texts =
            kv::keylog::window::ExportSelection(*log.LogEdit);
        // The clock is read while the arguments are evaluated, before anything is printed, so the
        // time covers the export and not the output.
        std::printf("export of 1500 keys:      %8.1f us (%zu bytes of RTF)\n",
                    kv::keylog::window::MicrosecondsSince(start), texts.rtf.size());
    }
    return 0;
}
