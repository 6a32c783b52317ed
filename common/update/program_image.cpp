#include "update/program_image.h"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The byte order of the ELF file, which the header fields are read in.
std::uint64_t read_unsigned(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (big_endian ? i : size - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// Where a table of `count` entries of `entry_size` bytes at `offset` ends; false when it
// runs past `size` (or the numbers overflow).
bool table_fits(std::uint64_t offset, std::uint64_t count, std::uint64_t entry_size, std::uint64_t size) {
    if (offset > size)
        return false;
    return entry_size == 0 || count <= (size - offset) / entry_size;
}

// The header fields that say what runs the program, as they stand in the file.
struct elf_identity {
    unsigned char elf_class = 0;
    unsigned char data = 0;
    std::uint16_t machine = 0;
};

bool read_identity(std::string_view bytes, elf_identity& identity) {
    if (bytes.size() < EI_NIDENT + 4 || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        return false;
    identity.elf_class = static_cast<unsigned char>(bytes[EI_CLASS]);
    identity.data = static_cast<unsigned char>(bytes[EI_DATA]);
    if (identity.data != ELFDATA2LSB && identity.data != ELFDATA2MSB)
        return false;
    identity.machine = static_cast<std::uint16_t>(read_unsigned(bytes, EI_NIDENT + 2, 2, identity.data == ELFDATA2MSB));
    return true;
}

// The running program's own header, read once.
const std::string& own_header() {
    static const std::string header = [] {
        std::ifstream self("/proc/self/exe", std::ios::binary);
        std::string bytes(sizeof(Elf64_Ehdr), '\0');
        self.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(self.gcount(), 0)));
        return bytes;
    }();
    return header;
}

}  // namespace

bool is_program_like(std::string_view bytes, std::string_view reference_header) {
    elf_identity wanted, found;
    if (!read_identity(reference_header, wanted) || !read_identity(bytes, found))
        return false;
    if (found.elf_class != wanted.elf_class || found.data != wanted.data || found.machine != wanted.machine)
        return false;
    if (static_cast<unsigned char>(bytes[EI_VERSION]) != EV_CURRENT)
        return false;

    const bool big = found.data == ELFDATA2MSB;
    const bool wide = found.elf_class == ELFCLASS64;
    if (found.elf_class != ELFCLASS32 && !wide)
        return false;
    const std::size_t header_size = wide ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
    if (bytes.size() < header_size)
        return false;
    const std::uint64_t type = read_unsigned(bytes, EI_NIDENT, 2, big);
    if (type != ET_EXEC && type != ET_DYN)
        return false;
    // Offsets of e_phoff, e_shoff and the counts and sizes after e_flags, for each class.
    const std::size_t word = wide ? 8 : 4;
    const std::size_t phoff_at = EI_NIDENT + 2 + 2 + 4 + word;
    const std::uint64_t phoff = read_unsigned(bytes, phoff_at, word, big);
    const std::uint64_t shoff = read_unsigned(bytes, phoff_at + word, word, big);
    const std::size_t sizes_at = phoff_at + 2 * word + 4 + 2;  // after e_flags and e_ehsize
    const std::uint64_t phentsize = read_unsigned(bytes, sizes_at, 2, big);
    const std::uint64_t phnum = read_unsigned(bytes, sizes_at + 2, 2, big);
    const std::uint64_t shentsize = read_unsigned(bytes, sizes_at + 4, 2, big);
    const std::uint64_t shnum = read_unsigned(bytes, sizes_at + 6, 2, big);
    const std::uint64_t size = bytes.size();
    // A program has program headers; a file cut short has lost its section headers, which
    // the linker writes last.
    if (phnum == 0 || !table_fits(phoff, phnum, phentsize, size))
        return false;
    return table_fits(shoff, shnum, shentsize, size);
}

bool is_program_for_this_machine(std::string_view bytes) {
    return is_program_like(bytes, own_header());
}
