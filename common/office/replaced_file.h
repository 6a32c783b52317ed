#pragma once
// A file written whole or not at all: the content goes to a temporary file in the
// target's folder, which replaces the target only once it is complete and on disk. Until
// then, and after any failure, the old file at the target stays as it was.

#include "office/office_result.h"

#include <cstdio>
#include <string>

class replaced_file {
public:
    // `target` is a file name as the system spells it (UTF-8 on Debian).
    explicit replaced_file(std::string target);
    ~replaced_file();  // removes the temporary file unless commit() succeeded
    replaced_file(const replaced_file&) = delete;
    replaced_file& operator=(const replaced_file&) = delete;

    // Creates the temporary file; file() then writes into it.
    office_result open();
    std::FILE* file() const { return file_; }
    const std::string& temporary_name() const { return temporary_; }

    // Flushes, syncs and closes the temporary file, then renames it over the target.
    office_result commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};
