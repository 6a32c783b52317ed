#pragma once
// The directory that holds the running executable (without a closing slash), where the
// programs keep data.ini and connection.ini.

#include <string>

std::string run_directory();
// Points run_directory() elsewhere (tests); an empty path restores the executable's.
void set_run_directory(const std::string& path);
