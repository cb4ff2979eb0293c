// Not a test: what one display update costs the window's thread, drawn into
// a 32-bit back buffer as the windows draw it. A changed display is drawn
// from the view's kept pictures; an unchanged one is only compared. Run by
// hand: display_draw_bench (Google Benchmark options apply).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <array>

#include "emu/display/DisplayManager.h"
#include "emu/display/LcdVram.h"
#include "tests/emu/display/FakeFace.h"

namespace kv::emu::display {
namespace {

using Vram = std::array<uint8_t, emu::lcd::kLcdVramSize>;

Vram SomeDisplay() {
    Vram vram{};
    for (size_t i = 0; i < vram.size(); ++i) vram[i] = static_cast<uint8_t>(i * 7);
    return vram;
}

// Arguments: compact (1) or main window (0), and the scale in hundredths.
void Setup(benchmark::internal::Benchmark* b) {
    b->ArgNames({"compact", "scale%"})
        ->Args({0, 50})
        ->Args({0, 100})
        ->Args({0, 150})
        ->Args({1, 100})
        ->Args({1, 300})
        ->Unit(benchmark::kMicrosecond);
}

void ChangedDisplay(benchmark::State& state) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(state.range(0) == 1, &face);
    view.SetScale(static_cast<double>(state.range(1)) / 100,
                  static_cast<double>(state.range(1)) / 100);
    QImage back(1300, 1000, QImage::Format_RGB32);
    back.fill(0);
    Vram vram = SomeDisplay();
    for (auto _ : state) {
        ++vram[40];  // a cursor that blinks
        view.DrawLcdIfChanged(&back, vram.data(), 0);
    }
}
BENCHMARK(ChangedDisplay)->Apply(Setup);

void UnchangedDisplay(benchmark::State& state) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(state.range(0) == 1, &face);
    view.SetScale(static_cast<double>(state.range(1)) / 100,
                  static_cast<double>(state.range(1)) / 100);
    QImage back(1300, 1000, QImage::Format_RGB32);
    back.fill(0);
    const Vram vram = SomeDisplay();
    view.DrawLcdIfChanged(&back, vram.data(), 1);
    for (auto _ : state) benchmark::DoNotOptimize(view.DrawLcdIfChanged(&back, vram.data(), 1));
}
BENCHMARK(UnchangedDisplay)->Apply(Setup);

}  // namespace
}  // namespace kv::emu::display

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
