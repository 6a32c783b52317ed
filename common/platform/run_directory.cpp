/*
 * Keeps an optional override under a mutex and otherwise gives the executable's folder, read from
 * /proc/self/exe.
 */
#include "platform/run_directory.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

std::mutex directory_mutex;
std::string directory_override;

std::string executable_directory() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return ".";
    return executable.parent_path().string();
}

}  // namespace

std::string run_directory() {
    std::lock_guard lock(directory_mutex);
    if (!directory_override.empty())
        return directory_override;
    // Read on the first call without an override; a failed read gives "." for the rest of the run.
    static const std::string from_executable = executable_directory();
    return from_executable;
}

void set_run_directory(const std::string& path) {
    std::lock_guard lock(directory_mutex);
    directory_override = path;
    // "/data/" becomes "/data", while "/" stays as it is.
    while (directory_override.size() > 1 && directory_override.back() == '/')
        directory_override.pop_back();
}
