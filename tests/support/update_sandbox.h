#pragma once
// A folder of the test's own holding a copy of the dummy program under a program's name:
// the running executable that a self-update test replaces.

#include <string>
#include <vector>

// The dummy program's bytes (what a test serves as the new executable).
std::string dummy_program_bytes();

class update_sandbox {
public:
    explicit update_sandbox(const std::string& program_name = "console");
    ~update_sandbox();
    update_sandbox(const update_sandbox&) = delete;
    update_sandbox& operator=(const update_sandbox&) = delete;

    const std::string& folder() const { return folder_; }
    std::string executable_path() const { return folder_ + "/" + program_name_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Every name in the folder, hidden ones too, sorted.
    std::vector<std::string> files() const;
    std::string read(const std::string& name) const;
    bool is_executable(const std::string& name) const;
    // Runs the file (no shell) and gives what it wrote to standard output; "" when it
    // could not run or failed.
    std::string run(const std::string& name) const;

private:
    std::string folder_;
    std::string program_name_;
};
