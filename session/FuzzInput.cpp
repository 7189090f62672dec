/*
 * Turns arbitrary bytes into a Session and a Session back into bytes. Decoding reads an operation
 * byte and then the argument bytes that operation takes, folding values into their ranges by
 * remainder, so no input is rejected. Encoding writes bytes that fold back to the same values. The
 * two switches must change together: an argument read by one but not written by the other would
 * shift every later step.
 */
#include "session/FuzzInput.h"

#include <patcheditor/EditorKinds.h>

namespace {

// The fuzzer's input read as a host's script: operation codes and their arguments, taken from the
// front of the bytes. Once the bytes run out every read yields zero and done() turns true.
class HostScript {
public:
    HostScript(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return position_ >= size_; }

    std::uint8_t byte() { return done() ? 0 : data_[position_++]; }

    std::int32_t int32()
    {
        // Least significant byte first, whatever the machine's own order: 2C 01 00 00 gives 0x12C,
        // 300. The sum is kept unsigned so that a high last byte can shift into bit 31.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(byte()) << (8 * i);
        return static_cast<std::int32_t>(value);
    }

    // A kind or page number: mostly small, sometimes any 32-bit value at all.
    std::int32_t number()
    {
        // Below 0xF0 the byte is folded: 0x07 gives 0, 0x0F gives 8 and 0x10 gives -7 again. From
        // 0xF0 up, four more bytes follow.
        const std::uint8_t choice = byte();
        if (choice < 0xF0)
            return std::int32_t(choice % 16) - 7; // -7..8
        return int32();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Targets as one byte: slots 0..7, 8 null, 9 foreign, low nibble 10 and up a part of the slot in
// the high nibble.
std::int32_t decodeTarget(std::uint8_t t)
{
    const int low = t % 16;
    if (low < maxWindowSlots)
        return low + 1;
    if (low == 8)
        return targetNull;
    if (low == 9)
        return targetForeign;
    // 0x2B has low nibble 11 and high nibble 2, so it names a part of slot 3.
    return targetPartBase + (t / 16) % maxWindowSlots + 1;
}

// Undoes decodeTarget. Low nibbles 10 to 15 all decode to a part, and 10 is the one written: a
// part of slot 3 becomes 10 + 32 = 42, or 0x2A.
std::uint8_t encodeTarget(std::int32_t target)
{
    if (target == targetNull)
        return 8;
    if (target == targetForeign)
        return 9;
    if (target > targetPartBase)
        return std::uint8_t(10 + 16 * (target - targetPartBase - 1));
    return std::uint8_t(target - 1);
}

// Steps count window slots from 1, so the encoder writes the slot less one.
std::int32_t slot(HostScript& script)
{
    return script.byte() % maxWindowSlots + 1;
}

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void byte(int value) { bytes.push_back(std::uint8_t(value)); }
    // The inverse of HostScript::number: small numbers in one byte, the rest in five.
    void number(std::int32_t value)
    {
        if (value >= -7 && value <= 8) {
            byte(value + 7);
            return;
        }
        // 0xF0 makes HostScript::number read on: 300 becomes F0 2C 01 00 00.
        byte(0xF0);
        for (int i = 0; i < 4; ++i)
            byte(int(std::uint32_t(value) >> (8 * i) & 0xFF));
    }
};

} // namespace

// Stops at the end of the bytes or at maxSteps, whichever comes first. A step cut off in its
// arguments is kept, with zero bytes in their place: an input ending after a Request code gives
// target slot 1 and number -7.
Session decodeFuzzInput(const std::uint8_t* data, std::size_t size, std::size_t maxSteps)
{
    HostScript script(data, size);
    Session session;
    while (!script.done() && session.size() < maxSteps) {
        SessionStep step;
        step.op = StepOp(script.byte() % stepOpCount);
        step.a = 0;
        switch (step.op) {
        case StepOp::Descriptor:
        case StepOp::Descriptor2:
        case StepOp::Open:
            step.a = script.number();
            break;
        case StepOp::ReleaseDescriptor:
            step.a = script.byte();
            break;
        case StepOp::Request:
            step.a = decodeTarget(script.byte());
            step.b = script.number();
            break;
        case StepOp::Click:
            step.a = slot(script);
            // The remainder can equal editorKindCount, one value more than a kind index needs, so
            // that a click can also miss the tabs.
            step.b = script.byte() % (editorKindCount + 1);
            break;
        case StepOp::Private:
            step.a = slot(script);
            step.b = script.number();
            break;
        case StepOp::Frame:
            step.a = slot(script);
            step.b = script.byte() % 3;
            break;
        case StepOp::Close:
        case StepOp::Delete:
            step.a = slot(script);
            break;
        case StepOp::Turn:
        case StepOp::AddRef:
            // Gives 1 to 4, so these steps never ask for zero rounds or pairs.
            step.a = 1 + script.byte() % 4;
            break;
        case StepOp::Query:
            step.a = script.byte() % 4;
            // Only this query has a second argument; the encoder must apply the same test or the
            // bytes fall out of step.
            if (QueryWhat(step.a) == QueryWhat::NearMiss)
                step.b = script.byte();
            break;
        case StepOp::Release:
            break;
        case StepOp::Extensions:
            step.a = decodeTarget(script.byte());
            break;
        case StepOp::Host:
            step.a = script.byte() % contentBehaviourCount;
            break;
        case StepOp::HostFrame:
            step.a = script.byte() % frameBehaviourCount;
            break;
        }
        session.push_back(step);
    }
    return session;
}

// Expects arguments in the ranges decodeFuzzInput produces and checks none of them: a Turn of 6
// would be written as 5 and read back as 2.
std::vector<std::uint8_t> encodeFuzzInput(const Session& session)
{
    Writer out;
    for (const SessionStep& step : session) {
        out.byte(int(step.op));
        switch (step.op) {
        case StepOp::Descriptor:
        case StepOp::Descriptor2:
        case StepOp::Open:
            out.number(step.a);
            break;
        case StepOp::Request:
            out.byte(encodeTarget(step.a));
            out.number(step.b);
            break;
        case StepOp::Private:
            out.byte(step.a - 1);
            out.number(step.b);
            break;
        case StepOp::Click:
        case StepOp::Frame:
            out.byte(step.a - 1);
            out.byte(step.b);
            break;
        case StepOp::Close:
        case StepOp::Delete:
            out.byte(step.a - 1);
            break;
        case StepOp::Turn:
        case StepOp::AddRef:
            out.byte(step.a - 1);
            break;
        case StepOp::Query:
            out.byte(step.a);
            if (QueryWhat(step.a) == QueryWhat::NearMiss)
                out.byte(step.b);
            break;
        case StepOp::Release:
            break;
        case StepOp::Extensions:
            out.byte(encodeTarget(step.a));
            break;
        // ReleaseDescriptor takes the whole byte when decoded, and the other two are already below
        // their counts, so all three are written as they are.
        case StepOp::ReleaseDescriptor:
        case StepOp::Host:
        case StepOp::HostFrame:
            out.byte(step.a);
            break;
        }
    }
    return out.bytes;
}
