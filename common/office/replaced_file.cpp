/*
 * Writes a file under a random hidden name beside the target and renames it over the target on
 * commit(). open() creates the temporary with O_EXCL and wraps it in a stdio FILE. commit()
 * checks, flushes, syncs and closes it before renaming. discard() closes and unlinks whatever is
 * left, and runs from the destructor and after each failure.
 */
#include "office/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace {

std::string system_error(const std::string& what, const std::string& name) {
    return what + " " + name + ": " + std::strerror(errno);
}

// The folder for the temporary name: "a/b.xls" gives "a", "/b.xls" gives "/", "b.xls" gives ".".
std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string random_suffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    // sizeof counts the terminating NUL, so the last valid index is sizeof - 2.
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix)
        c = letters[pick(generator)];
    return suffix;
}

}  // namespace

replaced_file::replaced_file(std::string target) : target_(std::move(target)) {}

replaced_file::~replaced_file() {
    discard();
}

office_result replaced_file::open() {
    if (target_.empty() || target_.back() == '/')
        return office_failure("no file name given: " + target_);
    const std::string folder = folder_of(target_);
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is the base.
    const std::string base = target_.substr(target_.rfind('/') + 1);
    struct stat target_status {};
    const bool target_exists = ::stat(target_.c_str(), &target_status) == 0;
    if (target_exists && !S_ISREG(target_status.st_mode))
        return office_failure("not a regular file: " + target_);

    // A hidden name beside the target, so that the rename never crosses file systems.
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = folder + "/." + base + "." + random_suffix();
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name clash tries another suffix, up to 100 times; any other error stops at once.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        std::string error = system_error("cannot create a file in", folder);
        temporary_.clear();
        return office_failure(error);
    }
    // The new file keeps the permissions of the one it replaces.
    if (target_exists)
        (void)::fchmod(fd, target_status.st_mode & 07777);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        std::string error = system_error("cannot write", temporary_);
        ::close(fd);
        discard();
        return office_failure(error);
    }
    return {};
}

office_result replaced_file::commit() {
    if (!file_)
        return office_failure("nothing to save: " + target_);
    // file_ is cleared first so that discard() below does not close the stream a second time.
    std::FILE* file = std::exchange(file_, nullptr);
    std::string error;
    if (std::ferror(file) != 0)
        error = "cannot write " + target_ + ": write error";
    else if (std::fflush(file) != 0 || ::fsync(::fileno(file)) != 0)
        error = system_error("cannot write", target_);
    if (std::fclose(file) != 0 && error.empty())
        error = system_error("cannot write", target_);
    if (!error.empty()) {
        discard();
        return office_failure(error);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = system_error("cannot replace", target_);
        discard();
        return office_failure(error);
    }
    // Cleared so that the destructor's discard() has nothing left to unlink.
    temporary_.clear();
    return {};
}

void replaced_file::discard() {
    if (file_)
        std::fclose(std::exchange(file_, nullptr));
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}
