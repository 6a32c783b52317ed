#pragma once
// The outcome of a workbook operation: success, or what went wrong, for the caller to
// report. Error texts are plain ASCII descriptions (with the file name as given).

#include <string>
#include <utility>

struct office_result {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
};

inline office_result office_failure(std::string error) {
    return office_result{false, std::move(error)};
}
