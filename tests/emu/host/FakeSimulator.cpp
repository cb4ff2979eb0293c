/*
 * Stands in for the host's libraries by turning calls into text entries in one log, so that a test
 * can compare a whole exchange as a list of strings. The library functions in Bindings carry no
 * object, so they find the live instance through g_current, while the clock reaches it as an
 * ordinary object pointer. Raise goes the other way: it runs the registered callback on the
 * caller's thread, and the host then comes back through Read, Write and WriteBit. One mutex guards
 * the log, the data memory and the registered callback, and it is never held while a callback or a
 * test hook runs.
 */
#include "tests/emu/host/FakeSimulator.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <stdexcept>

#include "tests/support/Eventually.h"

namespace kv::emu::host::fake {
namespace {

// Set by the constructor and cleared by the destructor without a lock, so the instance must exist
// before other threads call the bindings and outlive those calls.
FakeSimulator* g_current = nullptr;
// One past the last valid address: 0x8FFFF can be accessed, 0x90000 cannot.
constexpr std::uint32_t kDataEnd = 0x90000;

// Tests compare these strings exactly: Call("Read", {0xF800, 0x800}) gives "Read(0xf800,0x800)",
// in lower-case hex and without spaces.
std::string Call(const char* name, std::initializer_list<std::uint32_t> args) {
    std::string s = std::string(name) + "(";
    bool first = true;
    for (std::uint32_t a : args) {
        if (!first) s += ",";
        s += Hex(a);
        first = false;
    }
    return s + ")";
}

// A plain function pointer cannot carry an index, so each loader slot gets its own instantiation;
// Loader<3> logs "Load3".
template <int N>
void Loader() {
    g_current->Append("Load" + std::to_string(N));
}

const char* KindName(PauseKind kind) {
    switch (kind) {
        case PauseKind::TimerWait:
            return "TimerWait";
        case PauseKind::KeyWait:
            return "KeyWait";
    }
    return "?";
}

}  // namespace

std::string Hex(std::uint32_t value) {
    // The longest result, "0xffffffff", takes 11 bytes with its NUL.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

FakeSimulator::FakeSimulator()
    : data_(kDataEnd, 0),
      receiver_([this](const platform::messages::Message& m) -> platform::messages::LRESULT {
          // Logged before the hook runs, so onMessage already finds its own message in the log.
          // Both parameters are cut to 32 bits.
          Append("Msg(" + Hex(m.id) + "," + Hex(static_cast<std::uint32_t>(m.wParam)) + "," +
                 Hex(static_cast<std::uint32_t>(m.lParam)) + ")");
          if (onMessage) onMessage(m);
          return 0;
      }) {
    // A throw here leaves g_current pointing at the first instance, because the destructor does
    // not run for an object whose constructor failed.
    if (g_current != nullptr) throw std::logic_error("one FakeSimulator at a time");
    g_current = this;
}

FakeSimulator::~FakeSimulator() {
    // Closed while g_current and the members still exist, since the message handler uses them.
    receiver_.Close();
    g_current = nullptr;
}

HostBindings FakeSimulator::Bindings() {
    // The entries are matched to SimApi by position. Several share a signature, so swapping two of
    // them would still compile and only show up as wrong names in the log.
    SimApi sim{
        [](std::int32_t m) {
            return g_current->Append(Call("SetMemoryModel", {std::uint32_t(m)})), 0;
        },
        [](std::uint32_t f, std::uint32_t l) {
            return g_current->Append(Call("SetCodeMemorySize", {f, l})), 0;
        },
        [](std::uint32_t f, std::uint32_t l) {
            return g_current->Append(Call("SetDataMemorySize", {f, l})), 0;
        },
        [](std::uint32_t f, std::uint32_t l) {
            return g_current->Append(Call("SetRomWindowSize", {f, l})), 0;
        },
        [](std::uint32_t v) { return g_current->Append(Call("SetCodeMemoryDefaultCode", {v})), 0; },
        [](std::int32_t n, const void*) {
            // Only the record count is logged; the table itself is ignored.
            return g_current->Append(Call("SetInterruptTable", {std::uint32_t(n)})), 0;
        },
        [](SimCallback cb, void* user) { return g_current->Register(cb, user), 0; },
        [](std::int32_t w) { return g_current->Append(Call("SetWait", {std::uint32_t(w)})), 0; },
        [] { return g_current->Append("SimStart"), 0; },
        [] { return g_current->Append("SimStop"), 0; },
        [] { return g_current->Append("SimReset"), 0; },
        [](std::uint32_t a, std::uint32_t n, void* b) { return g_current->Read(a, n, b); },
        [](std::uint32_t a, std::uint32_t n, const void* b) { return g_current->Write(a, n, b); },
        [](std::uint32_t a, std::uint32_t bit, std::uint32_t v) {
            return g_current->WriteBit(a, bit, v);
        },
        [](std::uint32_t a, std::uint32_t n, const void*) {
            // The code bytes are not stored, so a test can check only where and how much was
            // written.
            return g_current->Append(Call("WriteCode", {a, n})), 0;
        },
    };
    return HostBindings{
        sim,
        {&Loader<1>, &Loader<2>, &Loader<3>, &Loader<4>, &Loader<5>, &Loader<6>, &Loader<7>,
         &Loader<8>, &Loader<9>, &Loader<10>},
        [](std::int32_t id0, std::int32_t id1) { return id0 == kResetId0 && id1 == kResetId1; },
        [](std::int32_t id0, std::int32_t id1) { return id0 == kBreakId0 && id1 == kBreakId1; },
        this,
    };
}

std::uint8_t FakeSimulator::Byte(std::uint32_t address) const {
    std::lock_guard lock(mutex_);
    return data_.at(address);
}

void FakeSimulator::SetByte(std::uint32_t address, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    data_.at(address) = value;
}

// Unlike Byte and SetByte this has no range check: address + length must not exceed kDataEnd.
void FakeSimulator::Fill(std::uint32_t address, std::uint32_t length, std::uint8_t value) {
    std::lock_guard lock(mutex_);
    std::fill_n(data_.begin() + address, length, value);
}

std::vector<std::string> FakeSimulator::Log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void FakeSimulator::ClearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

int FakeSimulator::Count(const std::string& entry) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
}

// The callback and its user pointer are copied under the lock but called without it, because the
// host logs and accesses memory from inside the callback and would deadlock on this non-recursive
// mutex. A host must have registered first.
void FakeSimulator::Raise(std::int32_t reason) {
    SimCallback callback;
    void* user;
    {
        std::lock_guard lock(mutex_);
        callback = callback_;
        user = user_;
    }
    callback(reason, user);
}

void FakeSimulator::Request(std::uint8_t code) {
    // SetByte leaves no log entry, so the log of a request begins with the host's own read of the
    // command byte.
    SetByte(0x48E00, code);
    Raise(2);
}

void FakeSimulator::RunOnUi(std::function<void()> task) {
    std::promise<void> done;
    receiver_.PostToReceiverThread([&] {
        task();
        done.set_value();
    });
    tests::support::waitReady(done.get_future(), "a task on the receiver's thread");
}

// The hook runs between the log entry and the single look at the condition, so whatever it
// changes, such as a pushed key, decides the result. The waker has no use here because nothing
// sleeps.
bool FakeSimulator::Pause(PauseKind kind, std::uint32_t milliseconds, Waker&,
                          const std::function<bool()>& done) {
    Append(std::string("Pause(") + KindName(kind) + "," + std::to_string(milliseconds) + ")");
    if (onPause) onPause(kind, milliseconds);
    return done();
}

void FakeSimulator::Append(std::string entry) {
    std::lock_guard lock(mutex_);
    log_.push_back(std::move(entry));
}

std::int32_t FakeSimulator::Read(std::uint32_t address, std::uint32_t length, void* buffer) {
    std::lock_guard lock(mutex_);
    // Pushed directly, since Append would lock the mutex a second time. It precedes the range
    // check, so a rejected call still appears in the log.
    log_.push_back(Call("Read", {address, length}));
    // Comparing with the remaining space avoids wrap-around: 0x8FFFF + 0xFFFFFFFF would wrap to
    // 0x8FFFE and look valid.
    if (address >= kDataEnd || length > kDataEnd - address)
        throw std::out_of_range("read past data memory");
    std::memcpy(buffer, data_.data() + address, length);
    return 0;
}

std::int32_t FakeSimulator::Write(std::uint32_t address, std::uint32_t length, const void* buffer) {
    std::lock_guard lock(mutex_);
    log_.push_back(Call("Write", {address, length}));
    if (address >= kDataEnd || length > kDataEnd - address)
        throw std::out_of_range("write past data memory");
    std::memcpy(data_.data() + address, buffer, length);
    return 0;
}

std::int32_t FakeSimulator::WriteBit(std::uint32_t address, std::uint32_t bit,
                                     std::uint32_t value) {
    std::lock_guard lock(mutex_);
    log_.push_back(Call("WriteBit", {address, bit, value}));
    // Bit 5 gives mask 0x20; any nonzero value sets the bit, and zero clears it while leaving the
    // other seven alone.
    std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
    data_.at(address) = value ? (data_.at(address) | mask) : (data_.at(address) & ~mask);
    return 0;
}

// A later registration replaces the earlier one, so Raise reaches the host that registered last.
void FakeSimulator::Register(SimCallback callback, void* user) {
    std::lock_guard lock(mutex_);
    log_.push_back("SetCallbackFunc");
    callback_ = callback;
    user_ = user;
}

}  // namespace kv::emu::host::fake
