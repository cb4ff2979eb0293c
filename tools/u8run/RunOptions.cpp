/*
 * Turns the command-line words into a RunOptions in one pass from left to right. Options that need
 * a value take the following word by moving the loop's own index, and numbers go through one
 * strict parser. The first word that does not fit ends the pass with a message in `error` and no
 * result. No file is opened here; paths are only carried along.
 */
#include "tools/u8run/RunOptions.h"

#include <charconv>

namespace kv::tools::u8run {
namespace {

// Decimal, or hexadecimal with 0x.
std::optional<uint64_t> parseNumber(const std::string& text) {
    int base = 10;
    std::string_view digits = text;
    // The size test leaves a bare "0x" to the decimal branch, where parsing stops at the x and the
    // text is refused.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    uint64_t value = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars stops at the first character that is not a digit, so the end check is what
    // refuses "12k". A sign or leading space fails too, and a value over 64 bits comes back as an
    // error code.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances `i`, so the loop does not look at the value again as an option. The value is
        // taken whatever it looks like: "--max-steps --trace" fails with a bad step count.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--trace") {
            o.trace = true;
        } else if (a == "--small") {
            o.smallModel = true;
        } else if (a == "--max-steps") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto n = parseNumber(*v);
            if (!n) {
                error = "bad step count: " + *v;
                return std::nullopt;
            }
            o.maxSteps = *n;
        } else if (a == "--dump" || a == "--data") {
            const auto v = value();
            if (!v) return std::nullopt;
            const size_t colon = v->find(':');
            const auto address = parseNumber(v->substr(0, colon));
            // Without a colon, substr gave the whole text, so a plain number parses as an address
            // and only the colon test refuses it. Addresses stop at 0xFFFFFF. For example,
            // "0x8000:16" gives address 32768 and leaves "16" as the rest.
            if (colon == std::string::npos || !address || *address >= (1u << 24)) {
                error =
                    "expected ADDR:" + std::string(a == "--dump" ? "LEN" : "FILE") + ", got " + *v;
                return std::nullopt;
            }
            const std::string rest = v->substr(colon + 1);
            if (a == "--data") {
                // Only the first colon splits the value, so the path may contain more of them.
                o.data.push_back({static_cast<uint32_t>(*address), rest});
            } else {
                const auto length = parseNumber(rest);
                if (!length || *length > (1u << 24)) {
                    error = "bad length: " + rest;
                    return std::nullopt;
                }
                o.dumps.push_back(
                    {static_cast<uint32_t>(*address), static_cast<uint32_t>(*length)});
            }
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.image.empty()) {
            o.image = a;
        } else {
            error = "more than one image: " + a;
            return std::nullopt;
        }
    }
    if (o.image.empty()) {
        error = "no image given";
        return std::nullopt;
    }
    return o;
}

}  // namespace kv::tools::u8run
