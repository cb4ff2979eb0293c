/*
 * Turns the argument list into an Options value and holds the help text. ParseOptions walks the
 * arguments once; key text from the command line and from key files is gathered in one string, in
 * the order given, and is not checked against the key table here. The first wrong argument or
 * unreadable file ends the parse with a message in `error`, and the options read so far are
 * dropped.
 */
#include "tools/calc-run/Options.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace kv::tools::calc_run {

// The numbers here repeat values kept elsewhere: the default of 20 seconds is Options::timeoutMs,
// the zoom of 4 and the margin of 8 are kQrPngZoom and kQrPngMargin, and the exit statuses are the
// kExit constants of main.cpp. Change them together.
const char* const kUsage =
    "usage: calc-run [--keys \"1 + 2 =\"] [--keys-file FILE] [--fast] [--text] [--timeout "
    "SECONDS]\n"
    "                [--busy-count] [--qr-png FILE]\n"
    "Runs the calculator firmware, presses the keys one at a time at its key waits and\n"
    "prints the display when it waits for a key after the last one: the lit indicators,\n"
    "then 63 rows of 192 dots ('#' dark, '.' clear).\n"
    "  --keys TEXT       keys by name (D1, ADD, EQ, SHIFT, ...) or main label (1, +, =);\n"
    "                    busy:KEY presses KEY at the next busy display (busy:AC breaks)\n"
    "  --keys-file FILE  the same from a file; '#' starts a comment\n"
    "  --fast            timer waits and key polls take no real time\n"
    "  --text            print the display as text instead of dots\n"
    "  --timeout SECONDS give up when the firmware has not finished by then (default 20)\n"
    "  --busy-count      add a last line \"busy displays: N\"\n"
    "  --qr-png FILE     write the QR code the calculator shows after the keys as a PNG\n"
    "                    (cut as the QR window cuts it, 4 pixels a dot, 8 dots of white\n"
    "                    margin)\n"
    "With --text a QR code on the display adds a last line \"QR code (version N): LINK\".\n"
    "Exit status: 0 done; 1 the firmware did not finish in time; 2 a wrong command line;\n"
    "3 a busy:KEY was never used (no busy display came for it; the display is printed);\n"
    "4 --qr-png found no QR code shown or could not write the file.\n";

namespace {

bool ReadKeyFile(const std::string& path, std::string& keys, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read key file " + path;
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        // The space keeps the last word of one line, or of an earlier --keys, from running into
        // the first word of this one.
        keys += ' ';
        // Without a '#', find gives npos and substr takes the whole line. "1 + # add" leaves "1 +
        // ".
        keys += line.substr(0, line.find('#'));
    }
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to the value, so the loop does not read it as an argument of its own.
        // Whatever follows counts as the value, even if it begins with "--".
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--keys") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.keys += ' ' + *v;
        } else if (arg == "--keys-file") {
            const std::string* v = value();
            if (!v || !ReadKeyFile(*v, options.keys, error)) return std::nullopt;
        } else if (arg == "--timeout") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            int seconds = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seconds);
            // The whole value has to be a number: "20s" stops before its end and is refused, an
            // empty or overflowing value sets ec. The upper limit also keeps the product below
            // within an int, at most 3,600,000 ms.
            if (ec != std::errc() || end != v->data() + v->size() || seconds <= 0 ||
                seconds > 3600) {
                error = "--timeout needs a number of seconds from 1 to 3600";
                return std::nullopt;
            }
            options.timeoutMs = seconds * 1000;
        } else if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--text") {
            options.text = true;
        } else if (arg == "--qr-png") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // An empty qrPng means that no picture is wanted, so an empty name would drop the
            // request silently.
            if (v->empty()) {
                error = "--qr-png needs a file name";
                return std::nullopt;
            }
            options.qrPng = *v;
        } else if (arg == "--busy-count") {
            options.busyCount = true;
        } else if (arg == "-h" || arg == "--help") {
            // Parsing goes on, so a wrong argument after --help is still an error.
            options.help = true;
        } else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace kv::tools::calc_run
