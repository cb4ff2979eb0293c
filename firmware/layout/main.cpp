// fwlayout: the build-time tool around the firmware image.
//   fwlayout stamp --in RAW --out ROM [--id TEXT] [--version TEXT]
//     checks that the assembled image leaves alone every byte no loader
//     writes, then stamps the ROM identification and its checksum.
//   fwlayout loaders --image ROM --out-dir DIR [--report FILE]
//     splits the image into the loaders' pieces and writes their sources.
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "firmware/layout/LayoutBuilder.h"
#include "firmware/layout/LoaderWriter.h"
#include "firmware/layout/RomStamp.h"
#include "u8/AtomicFile.h"
#include "u8/ReadWholeFile.h"

namespace kv::firmware::layout {

namespace {

// Returns 2 so that a caller can tell a wrong command line from a failed run, which gives 1.
int usage() {
    std::cerr << "usage: fwlayout stamp --in RAW --out ROM [--id TEXT] [--version TEXT]\n"
                 "       fwlayout loaders --image ROM --out-dir DIR [--report FILE]\n";
    return 2;
}

Image readImage(const std::string& path) {
    const std::optional<std::string> bytes = u8::readWholeFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path);
    Image image(bytes->begin(), bytes->end());
    // The size must match exactly; a shorter or longer file is refused instead of being padded or
    // cut, so later steps can index the whole of code memory.
    if (image.size() != kCodeSize)
        throw std::runtime_error(path + " holds " + std::to_string(image.size()) +
                                 " bytes, not 262144");
    return image;
}

void writeFile(const std::string& path, const void* data, size_t size) {
    std::string error;
    // The error text filled in by the failed write becomes the exception's message, which main
    // prints.
    if (!u8::writeFileAtomically(path, std::string_view(static_cast<const char*>(data), size),
                                 error))
        throw std::runtime_error(error);
}

int stamp(std::map<std::string, std::string>& options) {
    Image image = readImage(options.at("--in"));
    // This has to come before the stamp, which puts nonzero text into the checked area. For the
    // same reason an image that is already stamped is refused if it is passed in again.
    const auto misplaced = misplacedBytes(image);
    if (!misplaced.empty()) {
        std::cerr << "fwlayout: the firmware puts bytes where no loader writes or where the ROM "
                     "identification goes;"
                     " these must stay 0:\n";
        for (const auto& m : misplaced) std::cerr << "  " << m << "\n";
        // Leaves before anything is written, so the output path is untouched when the check fails.
        return 1;
    }
    // The defaults fill their fields exactly, six and two characters; shorter texts given as
    // options are padded with spaces.
    stampRomIdentification(image, options.count("--id") ? options["--id"] : "KV-770",
                           options.count("--version") ? options["--version"] : "LT");
    writeFile(options.at("--out"), image.data(), image.size());
    return 0;
}

int loaders(std::map<std::string, std::string>& options) {
    const Image image = readImage(options.at("--image"));
    const Layout layout = buildLayout(image);
    // The sources are written before the report, so an exception here also means that no report is
    // written.
    writeLoaderSources(layout.sequence, image, options.at("--out-dir"));
    if (options.count("--report")) {
        std::string text;
        for (const auto& note : layout.notes) text += note + "\n";
        writeFile(options["--report"], text.data(), text.size());
    }
    return 0;
}

}  // namespace

}  // namespace kv::firmware::layout

int main(int argc, char** argv) {
    if (argc < 2) return kv::firmware::layout::usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    // Takes the arguments after the command in pairs of name and value. A name given twice keeps
    // its last value, and an unknown name is stored but has no effect.
    for (int i = 2; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    // A name left without a value makes the count odd: "stamp --in a --out" has argc 5, and (5 -
    // 2) % 2 is 1, so usage is shown.
    if ((argc - 2) % 2 != 0) return kv::firmware::layout::usage();
    try {
        // Required options are tested here, which is why the at() calls in the command functions
        // find their keys.
        if (command == "stamp" && options.count("--in") && options.count("--out"))
            return kv::firmware::layout::stamp(options);
        if (command == "loaders" && options.count("--image") && options.count("--out-dir"))
            return kv::firmware::layout::loaders(options);
        return kv::firmware::layout::usage();
    } catch (const std::exception& e) {
        std::cerr << "fwlayout: " << e.what() << "\n";
        return 1;
    }
}
