#pragma once
// Whether downloaded bytes are a program that this machine can run, checked before they
// take the name of the new executable: whatever the server sent (an error page with a
// success status, a program for another processor, a file cut short) must never replace
// the program that works.

#include <string_view>

// True when `bytes` is an ELF executable (or a position-independent one) of the running
// program's class, byte order and machine, whose program and section header tables lie
// inside the bytes (they close a linked program, so a file cut short loses them).
bool is_program_for_this_machine(std::string_view bytes);

// The same against the ELF header of another program (its first bytes), which stands for
// the running one.
bool is_program_like(std::string_view bytes, std::string_view reference_header);
