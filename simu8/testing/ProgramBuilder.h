// Builds small U8 programs in C++ from the instruction table, with labels
// for branches and calls. For tests and benchmarks of the core.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "u8/InstructionTable.h"

namespace kv::simu8 {

class ProgramBuilder {
  public:
    explicit ProgramBuilder(uint32_t origin = 0x100) : origin_(origin) {}

    // One instruction; operand values are what the table's fields hold
    // (register numbers, immediates, displacements). `second` is W2.
    ProgramBuilder& op(u8::Op op, int64_t a = 0, int64_t b = 0) {
        const u8::InstructionForm& f = u8::form(op);
        words_.push_back(encode(f, a, b));
        if (f.words == 2) throw std::logic_error("two-word form needs op2()");
        return *this;
    }
    ProgramBuilder& op2(u8::Op op, int64_t a, int64_t b, uint16_t second) {
        const u8::InstructionForm& f = u8::form(op);
        words_.push_back(encode(f, a, b));
        words_.push_back(second);
        return *this;
    }
    ProgramBuilder& word(uint16_t w) {
        words_.push_back(w);
        return *this;
    }
    ProgramBuilder& label(const std::string& name) {
        labels_[name] = here();
        return *this;
    }
    // Bcond / BAL to a label.
    ProgramBuilder& branch(u8::Op bcond, const std::string& target) {
        fixups_.push_back({words_.size(), target, false});
        words_.push_back(u8::form(bcond).pattern);
        return *this;
    }
    // BL Cadr / B Cadr to a label (segment of the label's address).
    ProgramBuilder& far(u8::Op op, const std::string& target) {
        fixups_.push_back({words_.size(), target, true});
        words_.push_back(u8::form(op).pattern);
        words_.push_back(0);
        return *this;
    }

    uint32_t here() const { return origin_ + static_cast<uint32_t>(words_.size() * 2); }
    uint32_t origin() const { return origin_; }
    uint32_t address(const std::string& name) const { return labels_.at(name); }

    // Little-endian bytes from the origin, with every label resolved.
    std::vector<uint8_t> bytes() const {
        std::vector<uint16_t> w = words_;
        for (const Fixup& f : fixups_) {
            const uint32_t target = labels_.at(f.label);
            if (f.far) {
                w[f.index] = static_cast<uint16_t>(w[f.index] | ((target >> 16) & 0xF) << 8);
                w[f.index + 1] = static_cast<uint16_t>(target);
            } else {
                const int64_t from = origin_ + static_cast<int64_t>(f.index) * 2 + 2;
                const int64_t distance = (static_cast<int64_t>(target) - from) / 2;
                if (distance < -128 || distance > 127)
                    throw std::logic_error("branch out of range: " + f.label);
                w[f.index] = static_cast<uint16_t>(w[f.index] | (distance & 0xFF));
            }
        }
        std::vector<uint8_t> out;
        for (uint16_t v : w) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
        return out;
    }

  private:
    struct Fixup {
        size_t index;
        std::string label;
        bool far;
    };

    static uint16_t encode(const u8::InstructionForm& f, int64_t a, int64_t b) {
        uint16_t w = f.pattern;
        const int64_t values[2] = {a, b};
        for (int i = 0; i < 2; ++i) {
            const auto bits = u8::encodeOperandField(f.operands[static_cast<size_t>(i)], values[i]);
            if (!bits) throw std::logic_error("operand does not fit: " + std::string(f.mnemonic));
            w = static_cast<uint16_t>(w | *bits);
        }
        // Fields the table keeps outside the operand codecs.
        // Rn.b: the register is the operand, the bit number comes second.
        if (f.operands[0] == u8::OperandKind::BitRegN) w = static_cast<uint16_t>(w | (b & 7) << 4);
        return w;
    }

    uint32_t origin_;
    std::vector<uint16_t> words_;
    std::map<std::string, uint32_t> labels_;
    std::vector<Fixup> fixups_;
};

}  // namespace kv::simu8
