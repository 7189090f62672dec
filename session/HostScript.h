#pragma once

#include <cstddef>
#include <cstdint>

#include <patcheditor/Guid.h>

// The fuzzer's input read as a host's script: operation codes and their arguments, taken from the
// front of the bytes. Once the bytes run out every read yields zero and done() turns true.
class HostScript {
public:
    HostScript(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return position_ >= size_; }

    std::uint8_t byte() { return done() ? 0 : data_[position_++]; }

    std::int32_t int32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(byte()) << (8 * i);
        return static_cast<std::int32_t>(value);
    }

    // A kind or page number: mostly small, sometimes any 32-bit value at all.
    std::int32_t number()
    {
        const std::uint8_t choice = byte();
        if (choice < 0xF0)
            return std::int32_t(choice % 16) - 7; // -7..8
        return int32();
    }

    Guid guid()
    {
        Guid id;
        for (int i = 0; i < 16; ++i)
            id.bytes()[i] = byte();
        return id;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
