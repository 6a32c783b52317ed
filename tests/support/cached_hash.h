#pragma once

#include <string>

// The stored form of a test password. Hashing is slow on purpose: each password is hashed
// once per run.
const std::string& cached_hash(const std::string& password);
