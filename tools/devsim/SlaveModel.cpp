/*
 * Simulates Modbus RTU slaves. answer takes one CRC-checked request and drops it when its address
 * is not served or the line is silent. Otherwise it builds the normal reply in normalReply and
 * then bends it according to the current fault. Reads return registerValue, which prefers written
 * values, then the given table, then a default, and can swing them over time. Writes go only to
 * the writable register and may first be refused as busy. Written values, busy counts and held
 * late-write replies are kept per slave address.
 */
#include "SlaveModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "comm/ModbusCrc.h"

namespace {

constexpr std::uint8_t IllegalFunction = 1;
constexpr std::uint8_t IllegalDataAddress = 2;
constexpr std::uint8_t IllegalDataValue = 3;
constexpr std::uint8_t DeviceFailure = 4;
constexpr std::uint8_t DeviceBusy = 6;
constexpr std::uint16_t MaxReadCount = 125;

const std::pair<Fault, const char*> faultNames[] = {
    {Fault::None, "none"},
    {Fault::Silent, "silent"},
    {Fault::BadCrc, "bad-crc"},
    {Fault::Short, "short"},
    {Fault::Exception, "exception"},
    {Fault::Delay, "delay"},
    {Fault::OtherAddress, "other-address"},
    {Fault::OtherFunction, "other-function"},
    {Fault::BadCount, "bad-count"},
    {Fault::LateWrite, "late-write"},
};

constexpr std::uint8_t WriteFunction = 6;

std::uint16_t word(const Frame& f, int at)
{
    return std::uint16_t(f[at] << 8 | f[at + 1]);
}

Frame exceptionReply(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    return withCrc({address, std::uint8_t(function | 0x80), code});
}

}  // namespace

std::optional<Fault> parseFault(const std::string& name)
{
    for (const auto& [fault, text] : faultNames)
        if (name == text)
            return fault;
    return std::nullopt;
}

const char* faultName(Fault fault)
{
    for (const auto& [f, text] : faultNames)
        if (f == fault)
            return text;
    return "?";
}

Frame withCrc(Frame frame)
{
    const auto crc = ModbusCrc16(frame.data(), std::uint16_t(frame.size()));
    frame.insert(frame.end(), crc.begin(), crc.end());
    return frame;
}

SlaveModel::SlaveModel(std::set<std::uint8_t> addresses, std::vector<std::uint16_t> values)
    : addresses_(std::move(addresses)), values_(std::move(values))
{
}

void SlaveModel::setSwing(unsigned percent, unsigned periodS)
{
    swingPercent_ = percent;
    swingPeriodS_ = std::max(periodS, 1u);
}

void SlaveModel::setSilentCycle(unsigned answerS, unsigned silentS)
{
    answerS_ = answerS;
    silentS_ = silentS;
}

double SlaveModel::elapsedSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool SlaveModel::silentNow() const
{
    if (silentS_ == 0)
        return false;
    // Counts whole seconds modulo the cycle. With answerS 10 and silentS 5, seconds 0-9 answer,
    // 10-14 are silent and 15 answers again; answerS 0 means always silent.
    const auto second = static_cast<unsigned long long>(elapsedSeconds());
    return second % (answerS_ + silentS_) >= answerS_;
}

bool SlaveModel::busyWith(const Frame& write)
{
    BusyWrite& busy = busyWritesBySlave_[write[0]];
    // A different frame to the same slave starts the count over. With busyWrites 2, the first two
    // sends of a frame are refused and the third is taken; with busyWrites 0 a write is taken at
    // once.
    if (busy.write != write)
        busy = {write, 0};
    if (busy.refused < busyWrites_) {
        ++busy.refused;
        return true;
    }
    // Taken: the same write sent once more is a new one.
    busy = {};
    return false;
}

std::uint16_t SlaveModel::registerValue(std::uint8_t address, std::uint16_t reg) const
{
    if (auto it = written_.find({address, reg}); it != written_.end())
        return it->second;
    // Slave 5, register 3 with no table entry gives 503; the product is truncated to 16 bits.
    // Written values return earlier, so they never swing.
    const std::uint16_t value = reg < values_.size() ? values_[reg] : std::uint16_t(100 * address + reg);
    // The set value is a setting, not a measurement: it holds still.
    if (swingPercent_ == 0 || reg == WritableRegister)
        return value;
    // For value 1000 at 10 percent, period 60 s, register 0 at 15 s, the phase is 0.25, the sine
    // is 1 and the result is 1100. Register 2 is offset by a quarter period.
    const double phase = elapsedSeconds() / swingPeriodS_ + reg / 8.0;
    const double swung = std::int16_t(value) * (1 + swingPercent_ / 100.0 * std::sin(2 * std::numbers::pi * phase));
    return std::uint16_t(std::int16_t(std::clamp(std::lround(swung), -32768L, 32767L)));
}

std::optional<Answer> SlaveModel::answer(const Frame& request)
{
    if (!addresses_.count(request[0]) || fault_ == Fault::Silent || silentNow())
        return std::nullopt;
    Answer answer;
    switch (fault_) {
    case Fault::Exception: answer.reply = exceptionReply(request[0], request[1], DeviceFailure); break;
    case Fault::BadCrc:
        answer.reply = normalReply(request);
        // Flipping every bit of the last CRC byte guarantees the CRC no longer matches.
        answer.reply.back() ^= 0xFF;
        break;
    case Fault::Short:
        answer.reply = normalReply(request);
        answer.reply.pop_back();
        break;
    case Fault::OtherAddress:
    case Fault::OtherFunction: {
        // A well-formed reply, but to another request.
        answer.reply = normalReply(request);
        std::uint8_t& changed = answer.reply[fault_ == Fault::OtherAddress ? 0 : 1];
        changed = std::uint8_t(changed + 1);
        // The CRC is recomputed after the change, so only the address or function is wrong.
        // Exception replies are changed too, e.g. 0x83 becomes 0x84.
        AppendModbusCrc(answer.reply.data(), std::uint16_t(answer.reply.size() - 2));
        break;
    }
    case Fault::BadCount:
        // A read's reply of the right length and with a good CRC, but a
        // byte count that does not match it.
        answer.reply = normalReply(request);
        // Exception replies carry function | 0x80 and are left as they are; only plain read
        // replies get their byte count raised by two.
        if (answer.reply[1] == 3 || answer.reply[1] == 4) {
            answer.reply[2] = std::uint8_t(answer.reply[2] + 2);
            AppendModbusCrc(answer.reply.data(), std::uint16_t(answer.reply.size() - 2));
        }
        break;
    case Fault::Delay:
        answer.reply = normalReply(request);
        answer.delayMs = delayMs_;
        break;
    case Fault::LateWrite:
        if (request[1] != WriteFunction) {
            answer.reply = normalReply(request);
            break;
        }
        // The write takes effect now, but its reply is held back for the slave's next write, which
        // gets the held reply instead. The first write therefore gets no answer at all.
        answer.reply = std::exchange(heldWriteReplies_[request[0]], normalReply(request));
        if (answer.reply.empty())
            return std::nullopt;
        break;
    default: answer.reply = normalReply(request); break;
    }
    return answer;
}

Frame SlaveModel::normalReply(const Frame& request)
{
    const std::uint8_t address = request[0];
    const std::uint8_t function = request[1];
    const std::uint16_t reg = word(request, 2);
    const std::uint16_t value = word(request, 4);
    switch (function) {
    case 3:
    case 4: {
        // reg and value widen to int, so the end check cannot wrap: register 0xFFFF with count 2
        // sums to 0x10001 and is refused.
        if (value == 0 || value > MaxReadCount)
            return exceptionReply(address, function, IllegalDataValue);
        if (reg + value > 0x10000)
            return exceptionReply(address, function, IllegalDataAddress);
        Frame reply{address, function, std::uint8_t(2 * value)};
        for (std::uint16_t i = 0; i < value; ++i) {
            const std::uint16_t v = registerValue(address, std::uint16_t(reg + i));
            reply.push_back(std::uint8_t(v >> 8));
            reply.push_back(std::uint8_t(v & 0xFF));
        }
        return withCrc(reply);
    }
    case WriteFunction:
        if (reg != WritableRegister)
            return exceptionReply(address, function, IllegalDataAddress);
        // The busy check comes before the value check, so a value above writeMax is also refused
        // as busy for the first tries.
        if (busyWith(request))
            return exceptionReply(address, function, DeviceBusy);
        if (std::int16_t(value) > writeMax_)
            return exceptionReply(address, function, IllegalDataValue);
        written_[{address, reg}] = value;
        return request;
    default: return exceptionReply(address, function, IllegalFunction);
    }
}
