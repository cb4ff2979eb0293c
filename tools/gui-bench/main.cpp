// gui-bench: what a user of a window program feels, measured from outside on
// a running X server: how long until its window is mapped and first drawn,
// how much CPU it takes while nobody uses it, how long a typed line takes
// from the press of its last key to its last repaint, and how long it takes
// to close. Not a test: the figures depend on the machine and its load.
//
//   gui-bench [--idle SECONDS] [--idle-after SECONDS] [--settle SECONDS]
//             [--frames DIR] [--line NAME=KEYS]... -- PROGRAM [ARGS...]
//
// --idle measures the CPU right after the start, --idle-after once the
// lines are done (for a calculator: a blinking cursor, then a result).
//
// The window's pixels are read as it is mapped and at each repaint until it
// has settled: the first complete frame is the first that shows what the
// settled window shows (up to a few pixels, a blinking cursor), and a
// repaint that changed no pixel is named; the window's place on the screen
// is told as it was mapped and once it has settled. --frames DIR writes each frame
// there as a PPM picture, to be looked at.
//
// KEYS are X keysym names separated by spaces ("r", "3", "equal", "F3",
// "asciicircum"); "r*97" types r 97 times. Every key but the last is typed
// at a user's pace; the last is timed. The line's result counts as drawn at
// the last repaint before the window has kept still for 400 ms.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tools/gui-bench/Process.h"
#include "tools/gui-bench/XWatch.h"

namespace kv::tools::gui_bench {
namespace {

using std::chrono::milliseconds;

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kKeyEcho = milliseconds(250);      // a typed key's repaint comes within this
constexpr auto kResultQuiet = milliseconds(400);  // still this long: the result is in
constexpr auto kLineLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(30);

struct Line {
    std::string name;
    std::vector<std::string> keys;
};

struct Options {
    double idleSeconds = 0;
    double idleAfterSeconds = 0;
    double settleSeconds = 2;
    std::string framesFolder;
    std::vector<Line> lines;
    std::vector<std::string> program;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<std::string> ParseKeys(const std::string& text) {
    std::vector<std::string> keys;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const size_t star = word.find('*');
        const int times = star == std::string::npos ? 1 : std::atoi(word.c_str() + star + 1);
        for (int i = 0; i < times; ++i) keys.push_back(word.substr(0, star));
    }
    return keys;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (option == "--idle") {
            options.idleSeconds = std::atof(value.c_str());
        } else if (option == "--idle-after") {
            options.idleAfterSeconds = std::atof(value.c_str());
        } else if (option == "--settle") {
            options.settleSeconds = std::atof(value.c_str());
        } else if (option == "--frames") {
            options.framesFolder = value;
        } else if (option == "--line") {
            const size_t equals = value.find('=');
            if (equals == std::string::npos) return false;
            options.lines.push_back({value.substr(0, equals), ParseKeys(value.substr(equals + 1))});
            if (options.lines.back().keys.empty()) return false;
        } else {
            return false;
        }
    }
    for (++i; i < argc; ++i) options.program.emplace_back(argv[i]);
    return !options.program.empty();
}

void Settle(XWatch& x, double seconds) {
    x.Repaints(Clock::now() + milliseconds(static_cast<int>(seconds * 1000)), {});
    x.ForgetRepaints();
}

// A frame counts as complete with at most this share of its pixels unlike
// the settled picture: room for a cursor that blinked in between.
constexpr double kCompleteTolerance = 0.005;

size_t DifferingPixels(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height) return std::max(b.pixels.size(), size_t{1});
    size_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return count;
}

void WriteFrame(const Frame& frame, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fprintf(file, "P6\n%d %d\n255\n", frame.width, frame.height);
    for (const std::uint32_t pixel : frame.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

// The start-up as the screen showed it: the first frame (the one at the
// mapping) and how far it is from the settled picture, the first complete
// frame, and the repaints that changed nothing.
void ReportFrames(const std::vector<Frame>& frames, const Frame& settled, Clock::time_point started,
                  const std::string& folder) {
    if (frames.empty() || settled.pixels.empty()) return;
    const double all = static_cast<double>(settled.pixels.size());
    std::printf("mapped-frame-differing-percent %.2f\n",
                100.0 * static_cast<double>(DifferingPixels(frames[0], settled)) / all);
    for (size_t i = 0; i < frames.size(); ++i) {
        if (static_cast<double>(DifferingPixels(frames[i], settled)) <= kCompleteTolerance * all) {
            std::printf("startup-complete-ms %.1f\n", Ms(frames[i].at - started));
            std::printf("startup-complete-frame %zu\n", i);
            break;
        }
    }
    for (size_t i = 1; i < frames.size(); ++i) {
        if (DifferingPixels(frames[i], frames[i - 1]) == 0) {
            std::printf("unchanged-repaint-ms %.1f area %dx%d\n", Ms(frames[i].at - started),
                        frames[i].damagedWidth, frames[i].damagedHeight);
        }
    }
    if (!folder.empty()) {
        for (size_t i = 0; i < frames.size(); ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame-%03zu-%07.1fms.ppm", i,
                          Ms(frames[i].at - started));
            WriteFrame(frames[i], folder + name);
        }
        WriteFrame(settled, folder + "/settled.ppm");
    }
}

bool TimeLine(XWatch& x, const Line& line) {
    for (size_t k = 0; k + 1 < line.keys.size(); ++k) {
        x.ForgetRepaints();
        if (!x.Type(line.keys[k])) {
            std::fprintf(stderr, "unknown key %s\n", line.keys[k].c_str());
            return false;
        }
        x.Repaints(Clock::now() + kKeyEcho, milliseconds(20));
    }
    Settle(x, 1.0);
    const auto pressed = x.Type(line.keys.back());
    if (!pressed) {
        std::fprintf(stderr, "unknown key %s\n", line.keys.back().c_str());
        return false;
    }
    const auto repaints = x.Repaints(*pressed + kLineLimit, kResultQuiet);
    if (repaints.empty()) {
        std::printf("line %s no-repaint\n", line.name.c_str());
        return true;
    }
    std::printf("line %s ms %.1f repaints %zu\n", line.name.c_str(), Ms(repaints.back() - *pressed),
                repaints.size());
    x.ForgetRepaints();
    return true;
}

// The program's CPU over `seconds` of nobody using it, as a share of one
// core, and how often its threads were switched out.
void MeasureIdle(XWatch& x, Process& program, double seconds, const char* name) {
    const Process::Usage before = program.ReadUsage();
    const Clock::time_point from = Clock::now();
    Settle(x, seconds);
    const Process::Usage after = program.ReadUsage();
    const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
    std::printf(
        "%s-cpu-percent %.3f\n", name,
        100.0 * static_cast<double>(after.cpuNanoseconds - before.cpuNanoseconds) / 1e9 / elapsed);
    std::printf("%s-switches-per-s %.1f\n", name,
                static_cast<double>(after.switches - before.switches) / elapsed);
    std::fflush(stdout);
}

int Run(const Options& options) {
    XWatch x;
    if (!x.error().empty()) {
        std::fprintf(stderr, "gui-bench: %s\n", x.error().c_str());
        return 1;
    }
    const Clock::time_point started = Clock::now();
    x.CaptureFrames(true);
    Process program(options.program);
    if (program.pid() == 0) {
        std::fprintf(stderr, "gui-bench: cannot start %s\n", options.program[0].c_str());
        return 1;
    }
    const auto mapped =
        x.WaitForWindow(program.pid(), started + kStartLimit, [&] { return program.Running(); });
    if (!mapped) {
        std::fprintf(stderr, program.Running() ? "gui-bench: no window was mapped\n"
                                               : "gui-bench: the program ended without a window\n");
        return 1;
    }
    int mappedX = 0;
    int mappedY = 0;
    x.WindowPosition(mappedX, mappedY);
    const auto firstPaint = x.Repaints(Clock::now() + kStartLimit, milliseconds(1));
    int width = 0;
    int height = 0;
    x.WindowSize(width, height);
    std::printf("window %dx%d\n", width, height);
    std::printf("startup-created-ms %.1f\n", Ms(x.Created() - started));
    std::printf("startup-mapped-ms %.1f\n", Ms(*mapped - started));
    if (!firstPaint.empty()) std::printf("startup-drawn-ms %.1f\n", Ms(firstPaint[0] - started));
    std::fflush(stdout);

    Settle(x, options.settleSeconds);
    x.CaptureFrames(false);
    ReportFrames(x.TakeFrames(), x.Grab(), started, options.framesFolder);
    int settledX = 0;
    int settledY = 0;
    x.WindowPosition(settledX, settledY);
    std::printf("mapped-at %d %d\n", mappedX, mappedY);
    std::printf("settled-at %d %d\n", settledX, settledY);
    std::printf("settled-rss-kb %llu\n", static_cast<unsigned long long>(program.ReadResidentKb()));
    std::fflush(stdout);
    if (options.idleSeconds > 0) MeasureIdle(x, program, options.idleSeconds, "idle");
    for (const Line& line : options.lines) {
        if (!TimeLine(x, line)) return 1;
        std::fflush(stdout);
    }

    if (options.idleAfterSeconds > 0) {
        Settle(x, options.settleSeconds);
        MeasureIdle(x, program, options.idleAfterSeconds, "idle-after");
    }

    const Clock::time_point closing = x.Close();
    const auto gone = x.WaitForWindowGone(closing + kExitLimit);
    const auto ended = program.WaitForEnd(closing + kExitLimit);
    if (gone) std::printf("exit-window-gone-ms %.1f\n", Ms(*gone - closing));
    if (!ended) {
        std::fprintf(stderr, "gui-bench: the program did not end after its window closed\n");
        return 1;
    }
    std::printf("exit-ms %.1f\n", Ms(*ended - closing));
    return 0;
}

}  // namespace
}  // namespace kv::tools::gui_bench

int main(int argc, char** argv) {
    kv::tools::gui_bench::Options options;
    if (!kv::tools::gui_bench::ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: gui-bench [--idle SECONDS] [--idle-after SECONDS] [--settle SECONDS] "
                     "[--frames DIR] [--line NAME=KEYS]... -- PROGRAM [ARGS...]\n");
        return 2;
    }
    return kv::tools::gui_bench::Run(options);
}
