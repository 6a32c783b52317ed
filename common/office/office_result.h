#pragma once
// The outcome of a workbook operation: success, or what went wrong, for the caller to
// report. Error texts are plain ASCII descriptions (with the file name as given); `kind`
// says which of the failures a reader tells apart it was.

#include <string>
#include <utility>

enum class office_error {
    none,
    cannot_open,         // the file cannot be read at all: `reason` says why
    not_a_workbook,      // a readable file, but no .xls workbook
    password_protected,  // a workbook whose content is encrypted
    damaged,             // a workbook whose content is cut short or broken
    other,
};

struct office_result {
    bool ok = true;
    std::string error;
    office_error kind = office_error::none;
    std::string reason;  // for cannot_open: the system's reason, without the file name

    explicit operator bool() const { return ok; }
};

inline office_result office_failure(std::string error, office_error kind = office_error::other,
                                    std::string reason = {}) {
    return office_result{false, std::move(error), kind, std::move(reason)};
}
