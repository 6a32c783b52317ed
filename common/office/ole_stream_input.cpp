/*
 * Reads an .xls file into memory and takes its workbook stream out of the compound-file container.
 * read_workbook_file loads the bytes once fstat shows a regular file of acceptable size.
 * read_workbook_stream checks the leading signature, lets libgsf parse the container straight from
 * memory, picks the stream and copies it whole into a string. Every failure goes through
 * failure(), and init_gsf_library runs before the first libgsf call.
 */
#include "office/ole_stream_input.h"

#include "office/gobject_ref.h"
#include "office/gsf_library.h"

#include <fcntl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Compared with the first eight bytes of the content, so that a file of another kind is reported
// as not a workbook before libgsf is asked to parse it.
constexpr std::string_view ole_signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

office_result failure(const std::string& path, office_error kind, const std::string& why) {
    // The message always names the path; `reason` stays empty for every kind but cannot_open.
    return office_failure("cannot read " + path + ": " + why, kind, kind == office_error::cannot_open ? why : "");
}

office_result system_failure(const std::string& path, int error) {
    return failure(path, office_error::cannot_open, std::strerror(error));
}

class file_descriptor {
public:
    explicit file_descriptor(int fd) : fd_(fd) {}
    ~file_descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool is_named(const char* name, const char* wanted) {
    return name && g_ascii_strcasecmp(name, wanted) == 0;
}

}  // namespace

// A FIFO or device is refused before it is read, so that nothing waits.
office_result read_workbook_file(const std::string& path, std::string& content) {
    // O_NONBLOCK lets open() return at once on a FIFO with no writer; the fstat checks below then
    // refuse it.
    file_descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return system_failure(path, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return system_failure(path, errno);
    if (S_ISDIR(status.st_mode))
        return system_failure(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        return failure(path, office_error::cannot_open, "not a regular file");
    if (static_cast<unsigned long long>(status.st_size) > max_workbook_file_size)
        return failure(path, office_error::cannot_open, "the file is too large for a workbook (over 512 MB)");
    // The size fstat reported sets the buffer: reading stops early if the file gets shorter, and
    // bytes added after fstat are not read.
    content.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(file.get(), content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return system_failure(path, errno);
        if (n == 0)
            break;  // the file shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return {};
}

office_result read_workbook_stream(std::string_view file, const std::string& path, std::string& stream) {
    if (file.size() < ole_signature.size() || file.substr(0, ole_signature.size()) != ole_signature)
        return failure(path, office_error::not_a_workbook, "not an Excel 97-2003 workbook");

    init_gsf_library();
    // FALSE: the memory input does not take ownership of the bytes, so `file` must outlive `input`
    // and `container`, which both end with this call.
    gobject_ref<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), static_cast<gsf_off_t>(file.size()), FALSE));
    if (!input)
        return failure(path, office_error::damaged, "cannot open its container");
    GError* error = nullptr;
    gobject_ref<GsfInfile> container(gsf_infile_msole_new(input.get(), &error));
    if (!container) {
        const std::string why = error && error->message ? error->message : "broken container";
        if (error)
            g_error_free(error);
        return failure(path, office_error::damaged, "the workbook's container is broken (" + why + ")");
    }

    int workbook = -1;
    int book = -1;
    bool encrypted = false;
    const int children = gsf_infile_num_children(container.get());
    for (int i = 0; i < children; ++i) {
        const char* name = gsf_infile_name_by_index(container.get(), i);
        // Names are compared case-insensitively, and the first entry of each name wins.
        if (is_named(name, "Workbook") && workbook < 0)
            workbook = i;
        else if (is_named(name, "Book") && book < 0)
            book = i;
        else if (is_named(name, "EncryptedPackage"))
            encrypted = true;
    }
    // "Workbook" is preferred over "Book" when a file has both; EncryptedPackage matters only when
    // neither exists.
    const int chosen = workbook >= 0 ? workbook : book;
    if (chosen < 0) {
        if (encrypted)
            return failure(path, office_error::password_protected, "the workbook is protected by a password");
        return failure(path, office_error::not_a_workbook, "no workbook inside the file");
    }
    gobject_ref<GsfInput> child(gsf_infile_child_by_index(container.get(), chosen));
    // A child that is itself a storage (an infile reporting zero or more children) is refused, as
    // is one libgsf cannot open.
    if (!child || (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0))
        return failure(path, office_error::damaged, "the workbook stream cannot be opened");
    const gsf_off_t size = gsf_input_size(child.get());
    // A stream cannot be longer than the file that holds it, so a larger size marks a broken
    // directory and keeps the allocation below the file's own size.
    if (size < 0 || static_cast<unsigned long long>(size) > file.size())
        return failure(path, office_error::damaged, "the workbook stream is larger than the file");
    std::string content(static_cast<std::size_t>(size), '\0');
    if (size > 0 &&
        !gsf_input_read(child.get(), static_cast<std::size_t>(size), reinterpret_cast<guint8*>(content.data())))
        return failure(path, office_error::damaged, "the workbook stream is cut short");
    stream = std::move(content);
    return {};
}
