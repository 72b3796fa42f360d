#include "platform/core/DynamicLibrary.h"

#include "platform/core/PlatformErrors.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

namespace velmora::platform {
namespace {

// Reads exactly `size` bytes at `offset`.
bool ReadAt(int fd, std::uint64_t offset, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got <= 0) return false;
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool Within(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

// Empty when the file holds every byte its ELF headers place in it; else why not. The loader maps
// the segments without checking them against the file's size, and touching a page past the end
// of a file cut short kills the process (SIGBUS) inside dlopen. Files of another ELF class are
// left to the loader, which refuses them before it maps anything.
std::string WholenessFault(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};  // the loader says why it cannot open it
    struct stat st {};
    std::string fault;
    Elf64_Ehdr header{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fault = "not a regular file";
    } else if (!ReadAt(fd, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        fault = "not an ELF file, or cut short before the end of its header";
    } else if (header.e_ident[EI_CLASS] == ELFCLASS64) {
        const auto fileSize = static_cast<std::uint64_t>(st.st_size);
        const std::uint64_t programHeaders = std::uint64_t{header.e_phnum} * header.e_phentsize;
        const std::uint64_t sectionHeaders = std::uint64_t{header.e_shnum} * header.e_shentsize;
        std::vector<Elf64_Phdr> segments(header.e_phnum);
        if (header.e_phentsize != sizeof(Elf64_Phdr) || !Within(header.e_phoff, programHeaders, fileSize) ||
            !ReadAt(fd, header.e_phoff, segments.data(), programHeaders)) {
            fault = "cut short: its program headers lie past its end";
        } else if (header.e_shoff != 0 && !Within(header.e_shoff, sectionHeaders, fileSize)) {
            fault = "cut short: its section headers lie past its end";
        }
        for (const Elf64_Phdr& segment : segments) {
            if (!fault.empty()) break;
            if (segment.p_type == PT_LOAD && !Within(segment.p_offset, segment.p_filesz, fileSize))
                fault = "cut short: a segment lies past its end";
        }
    }
    ::close(fd);
    return fault;
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& absolutePath) {
    if (!Load(absolutePath)) throw DynamicLibraryError(error_);
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool DynamicLibrary::Load(const std::string& absolutePath) {
    Unload();
    if (absolutePath.empty() || absolutePath.front() != '/') {
        error_ = "library path is not absolute: \"" + absolutePath + "\"";
        return false;
    }
    if (const std::string fault = WholenessFault(absolutePath); !fault.empty()) {
        error_ = "cannot load \"" + absolutePath + "\": " + fault;
        return false;
    }
    handle_ = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = ::dlerror();
        error_ = "cannot load \"" + absolutePath + "\": " + (reason ? reason : "unknown error");
        return false;
    }
    error_.clear();
    return true;
}

void DynamicLibrary::Unload() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::Symbol(const std::string& name) const {
    return handle_ ? ::dlsym(handle_, name.c_str()) : nullptr;
}

}  // namespace velmora::platform
