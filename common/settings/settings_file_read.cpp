/*
 * Opens the path without waiting, checks what it names with fstat, then reads a plain file whole
 * in 8192-byte chunks while keeping a running total under max_bytes. A missing path returns the
 * default content, state missing with no bytes. Every other failure returns through refused or
 * refused_by_errno, which set the state to refused and leave a reason for the caller to log. Only
 * a read that reaches end of file sets the state to read.
 */
#include "settings/settings_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

settings_file_content refused(std::string reason) {
    settings_file_content content;
    content.state = settings_file_content::outcome::refused;
    content.reason = std::move(reason);
    return content;
}

// The reason is the step, a colon and strerror's text, as in "cannot open: " followed by the
// system message.
settings_file_content refused_by_errno(const char* step, int error) {
    return refused(std::string(step) + ": " + std::strerror(error));
}

// Closes the file on every way out.
struct file_descriptor {
    int fd;
    ~file_descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

settings_file_content read_settings_file(const std::string& path, std::size_t max_bytes) {
    // Without waiting: opening a pipe for reading would wait for a writer.
    file_descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (file.fd < 0) {
        // ENOTDIR means a part of the path before the last is not a folder; like ENOENT it gives
        // state missing, so the caller reads empty.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return refused_by_errno("cannot open", errno);
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        return refused_by_errno("cannot examine", errno);
    if (S_ISDIR(status.st_mode))
        return refused("a folder, not a file");
    if (!S_ISREG(status.st_mode))
        return refused("not a plain file");
    // With the default limit of 1048576 bytes, a file of 1048577 bytes is refused before any byte
    // is read.
    if (static_cast<std::uintmax_t>(status.st_size) > max_bytes)
        return refused("larger than " + std::to_string(max_bytes) + " bytes");

    // A file that grew past the limit since it was examined is refused all the same.
    settings_file_content content;
    content.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refused_by_errno("cannot read", errno);
        if (n == 0)
            break;
        // Checked before appending, so bytes never exceed max_bytes; a file of exactly max_bytes
        // is accepted.
        if (content.bytes.size() + static_cast<std::size_t>(n) > max_bytes)
            return refused("larger than " + std::to_string(max_bytes) + " bytes");
        content.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    content.state = settings_file_content::outcome::read;
    return content;
}
