/*
 * Reads a whole ELF file into memory and walks its section headers to the first dynamic symbol
 * table, then collects the names found there through the string table that it links to. Offsets
 * and sizes come from the file itself, so they are checked against the buffer before the bytes
 * behind them are read. A failed check ends in Fail, which puts the path before the reason.
 */
#include "DynamicSymbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace velmora::modules::testing {
namespace {

using Bytes = std::vector<unsigned char>;

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw std::runtime_error(path + ": " + why);
}

// Compares by subtraction because offset + size could wrap around in 64 bits; the first test keeps
// the subtraction from going below zero. In a 100-byte file, offset 90 with size 20 fails, as 20
// is more than the 10 left.
bool Within(const Bytes& file, std::uint64_t offset, std::uint64_t size) {
    return offset <= file.size() && size <= file.size() - offset;
}

// A record of type T at `offset`, after checking that it lies inside the file.
template <class T>
T RecordAt(const Bytes& file, std::uint64_t offset, const std::string& path, const char* what) {
    if (!Within(file, offset, sizeof(T))) Fail(path, std::string(what) + " lies outside the file");
    T record;
    // Copied rather than cast, since the offset may not be aligned for T.
    std::memcpy(&record, file.data() + offset, sizeof(T));
    return record;
}

Elf64_Shdr SectionAt(const Bytes& file, const Elf64_Ehdr& header, std::uint64_t index, const std::string& path) {
    // The index may be a link read from the file, not just the caller's loop counter.
    if (index >= header.e_shnum) Fail(path, "section index out of range");
    const Elf64_Shdr section = RecordAt<Elf64_Shdr>(file, header.e_shoff + index * sizeof(Elf64_Shdr), path, "a section header");
    // A SHT_NOBITS section takes up no bytes in the file, so its size may well exceed it.
    if (section.sh_type != SHT_NOBITS && !Within(file, section.sh_offset, section.sh_size)) {
        Fail(path, "a section lies outside the file");
    }
    return section;
}

}  // namespace

std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot be opened");
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const Elf64_Ehdr header = RecordAt<Elf64_Ehdr>(file, 0, path, "the ELF header");
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) Fail(path, "is not an ELF file");
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        Fail(path, "is not a little-endian 64-bit ELF file");
    }
    // SectionAt steps through the table by sizeof(Elf64_Shdr), so another entry size would make it
    // read the wrong bytes.
    if (header.e_shentsize != sizeof(Elf64_Shdr)) Fail(path, "has section headers of an unknown size");
    if (!Within(file, header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
        Fail(path, "its section headers lie outside the file");
    }

    for (std::uint64_t index = 0; index < header.e_shnum; ++index) {
        const Elf64_Shdr table = SectionAt(file, header, index, path);
        if (table.sh_type != SHT_DYNSYM) continue;
        if (table.sh_entsize != sizeof(Elf64_Sym)) Fail(path, "has dynamic symbols of an unknown size");
        const Elf64_Shdr names = SectionAt(file, header, table.sh_link, path);
        if (names.sh_type != SHT_STRTAB) Fail(path, "its dynamic symbols name no string table");

        std::set<std::string> defined;
        // Entry 0 is the null symbol.
        for (std::uint64_t entry = 1; entry < table.sh_size / sizeof(Elf64_Sym); ++entry) {
            const Elf64_Sym symbol = RecordAt<Elf64_Sym>(file, table.sh_offset + entry * sizeof(Elf64_Sym), path, "a symbol");
            // Undefined symbols are imports, and local ones cannot be bound to from outside. Weak
            // symbols stay in.
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL) continue;
            if (symbol.st_name >= names.sh_size) Fail(path, "a symbol name lies outside its string table");
            const char* name = reinterpret_cast<const char*>(file.data() + names.sh_offset + symbol.st_name);
            // Cannot be zero or wrap, because st_name was just found to be below sh_size.
            const std::size_t room = names.sh_size - symbol.st_name;
            const std::size_t length = ::strnlen(name, room);
            // No terminating zero was found within the table. With a 10-byte table and a name at
            // 7, room is 3, so the name can have at most 2 bytes before its zero.
            if (length == room) Fail(path, "a symbol name runs past its string table");
            defined.emplace(name, length);
        }
        return defined;
    }
    Fail(path, "has no dynamic symbol table");
}

}  // namespace velmora::modules::testing
