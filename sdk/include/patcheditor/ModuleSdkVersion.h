#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <elf.h>

// Which SDK a module was built with, read from its file before a host loads it: the note that
// ModuleExport.h puts in every module (owner "PatchEditor", type 1: major, minor and patch as
// 32-bit words). A host compares the major version with its own before it calls dlopen; a module
// built without the note (older SDKs, or without ModuleExport.h) has none. Header-only, for ELF.
namespace module_sdk_version {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
};

namespace detail {

// The version note among the notes of `file`'s note segments, for one ELF class.
template <class Header, class ProgramHeader>
std::optional<Version> fromNotes(const std::vector<char>& file)
{
    if (file.size() < sizeof(Header))
        return std::nullopt;
    Header header;
    std::memcpy(&header, file.data(), sizeof header);
    if (header.e_phentsize != sizeof(ProgramHeader))
        return std::nullopt;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const std::uint64_t at = std::uint64_t(header.e_phoff) + i * sizeof(ProgramHeader);
        if (at + sizeof(ProgramHeader) > file.size())
            return std::nullopt;
        ProgramHeader segment;
        std::memcpy(&segment, file.data() + at, sizeof segment);
        if (segment.p_type != PT_NOTE || segment.p_offset > file.size() ||
            segment.p_filesz > file.size() - segment.p_offset)
            continue;
        // Each note: three words (owner length, description length, type), the owner and the
        // description, each padded to 4 bytes.
        std::uint64_t note = segment.p_offset;
        const std::uint64_t end = segment.p_offset + segment.p_filesz;
        while (note + 12 <= end) {
            std::uint32_t words[3];
            std::memcpy(words, file.data() + note, sizeof words);
            const std::uint64_t owner = note + 12;
            const std::uint64_t description = owner + ((std::uint64_t(words[0]) + 3) & ~3ull);
            const std::uint64_t next = description + ((std::uint64_t(words[1]) + 3) & ~3ull);
            if (next > end)
                break;
            if (words[0] == 12 && words[1] == 12 && words[2] == 1 &&
                std::memcmp(file.data() + owner, "PatchEditor", 12) == 0) {
                std::uint32_t version[3];
                std::memcpy(version, file.data() + description, sizeof version);
                return Version{version[0], version[1], version[2]};
            }
            note = next;
        }
    }
    return std::nullopt;
}

} // namespace detail

// The version of the SDK that the module at `path` was built with; none for a file that cannot be
// read, is not an ELF file of this machine's byte order, or carries no note. Throws only what
// allocating the file's bytes throws.
inline std::optional<Version> of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The headers and notes of a module lie well within its first megabyte.
    std::vector<char> file(1 << 20);
    in.read(file.data(), std::streamsize(file.size()));
    file.resize(std::size_t(in.gcount()));
    if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const bool littleEndian = file[EI_DATA] == ELFDATA2LSB;
    const std::uint16_t probe = 1;
    if (littleEndian != (*reinterpret_cast<const unsigned char*>(&probe) == 1))
        return std::nullopt;
    if (file[EI_CLASS] == ELFCLASS64)
        return detail::fromNotes<Elf64_Ehdr, Elf64_Phdr>(file);
    if (file[EI_CLASS] == ELFCLASS32)
        return detail::fromNotes<Elf32_Ehdr, Elf32_Phdr>(file);
    return std::nullopt;
}

} // namespace module_sdk_version
