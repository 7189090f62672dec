#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct EditorDescriptor;

// A descriptor read as the host reads it: bytes at fixed offsets of the 8-byte-pointer layout,
// independent of how our header declares the record.
namespace descriptor_offsets {
constexpr std::size_t classId = 0;
constexpr std::size_t reserved0 = 16;
constexpr std::size_t reserved1 = 20;
constexpr std::size_t title = 24;
constexpr std::size_t shortcut = 32;
constexpr std::size_t menuPath = 40;
constexpr std::size_t groupCode = 48;
constexpr std::size_t itemCode = 50;
constexpr std::size_t revision = 52;
constexpr std::size_t typeTag = 54;
constexpr std::size_t pageNumber16 = 64;
constexpr std::size_t pageNumber = 68;
constexpr std::size_t available = 72;
constexpr std::size_t limitA = 76;
constexpr std::size_t limitB = 80;
} // namespace descriptor_offsets

inline const std::uint8_t* descriptorBytes(const EditorDescriptor* descriptor)
{
    return reinterpret_cast<const std::uint8_t*>(descriptor);
}

inline std::vector<std::uint8_t> bytesAt(const EditorDescriptor* descriptor, std::size_t offset,
                                         std::size_t count)
{
    const std::uint8_t* start = descriptorBytes(descriptor) + offset;
    return std::vector<std::uint8_t>(start, start + count);
}

template <typename T> T fieldAt(const EditorDescriptor* descriptor, std::size_t offset)
{
    T value;
    std::memcpy(&value, descriptorBytes(descriptor) + offset, sizeof value);
    return value;
}

// Writes a field in place, as a host that takes an object out of the record would.
template <typename T> void setFieldAt(EditorDescriptor* descriptor, std::size_t offset, T value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(descriptor) + offset, &value, sizeof value);
}
