/*
 * Text helpers for reading and writing assembly source. Splitting and searching share one walker
 * that hides quoted and bracketed text, so a separator inside them is not seen. Number parsing and
 * hex output agree on the suffix notation, so printed values can be read back. Malformed numbers
 * and escapes come back as nullopt, leaving the error message to the caller.
 */
#include "u8/src/Text.h"

#include <cctype>

namespace kv::u8 {

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

namespace {
// Walks s, calling visit(i) for each character outside quotes at nesting depth 0.
template <typename F>
void walkTopLevel(std::string_view s, F visit) {
    // Round and square brackets share one counter. Brackets that change the depth are never passed
    // to visit, so they can't serve as separators, and visit returns false to stop early.
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            // Skips the escaped character, so \" doesn't end the string.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '(' || c == '[') {
            ++depth;
            continue;
        }
        if ((c == ')' || c == ']') && depth > 0) {
            --depth;
            continue;
        }
        if (depth == 0 && !visit(i)) return;
    }
}
}  // namespace

// The parts are trimmed views into `s`, which must outlive them. "a, (b,c), d" gives three parts,
// and empty input gives one empty part.
std::vector<std::string_view> splitTopLevel(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    walkTopLevel(s, [&](size_t i) {
        if (s[i] == sep) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
        return true;
    });
    parts.push_back(trim(s.substr(start)));
    return parts;
}

size_t findTopLevel(std::string_view s, char sep) {
    size_t found = std::string_view::npos;
    walkTopLevel(s, [&](size_t i) {
        if (s[i] != sep) return true;
        found = i;
        return false;
    });
    return found;
}

// Unlike walkTopLevel, this ignores brackets, so a ';' after an unclosed '(' still starts the
// comment. Without a comment it returns the full length, ready for use with substr.
size_t commentStart(std::string_view s) {
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            return i;
        }
    }
    return s.size();
}

namespace {
std::optional<int64_t> parseDigits(std::string_view d, int base) {
    if (d.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : d) {
        if (c == '_') continue;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        if (digit >= base) return std::nullopt;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checking after each digit limits values to 32 bits and keeps the next multiplication
        // well inside 64 bits, however long the text is.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<int64_t>(v);
}
}  // namespace

std::optional<int64_t> parseNumber(std::string_view t) {
    // A number must start with a decimal digit, so "FFh" is left to be read as a name and "0FFh"
    // is 255.
    if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) return std::nullopt;
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
    // The 0x prefix is tested before the suffixes because B is also a hex digit: "0x1B" is 27, not
    // binary. H precedes the binary tests for the same reason, making "0B1h" 177.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        return parseDigits(t.substr(2), 16);
    if (last == 'H') return parseDigits(t.substr(0, t.size() - 1), 16);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'b' || t[1] == 'B')) {
        if (auto v = parseDigits(t.substr(2), 2)) return v;
    }
    if (last == 'B') return parseDigits(t.substr(0, t.size() - 1), 2);
    if (last == 'O' || last == 'Q') return parseDigits(t.substr(0, t.size() - 1), 8);
    return parseDigits(t, 10);
}

std::string hex(uint64_t value, int minDigits) {
    static const char* digits = "0123456789ABCDEF";
    std::string r;
    // The loop runs at least once, so zero still gets a digit.
    do {
        r.insert(r.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    while (static_cast<int>(r.size()) < minDigits) r.insert(r.begin(), '0');
    // A leading letter would make the result read as a name, so 0FFh is written for 255; this zero
    // comes on top of minDigits.
    if (r[0] >= 'A') r.insert(r.begin(), '0');
    return r + "h";
}

std::string dataDirective(std::span<const uint8_t> bytes, bool words) {
    std::string r = words ? ".dw" : ".db";
    for (size_t i = 0; i < bytes.size(); i += words ? 2 : 1) {
        r += i == 0 ? " " : ", ";
        // Words are little-endian: bytes 34h, 12h print as 1234h.
        r += words ? hex(static_cast<unsigned>(bytes[i] | bytes[i + 1] << 8), 4) : hex(bytes[i], 2);
    }
    return r;
}

std::optional<std::string> unescape(std::string_view body) {
    std::string r;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\') {
            r += body[i];
            continue;
        }
        if (++i >= body.size()) return std::nullopt;
        switch (body[i]) {
            case 'n':
                r += '\n';
                break;
            case 'r':
                r += '\r';
                break;
            case 't':
                r += '\t';
                break;
            case '0':
                r += '\0';
                break;
            case '\\':
                r += '\\';
                break;
            case '"':
                r += '"';
                break;
            case '\'':
                r += '\'';
                break;
            case 'x': {
                // Here `i` is at the 'x', so two more characters must follow; "\x41" yields 'A'.
                if (body.size() < i + 3) return std::nullopt;
                auto v = parseDigits(body.substr(i + 1, 2), 16);
                if (!v) return std::nullopt;
                r += static_cast<char>(*v);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return r;
}

}  // namespace kv::u8
