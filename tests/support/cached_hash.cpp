/*
 * Memoizes hash_password per password in one map shared by all threads under a mutex; returned
 * references stay valid because map nodes never move.
 */
#include "cached_hash.h"

#include "signin/password_hash.h"

#include <map>
#include <mutex>

const std::string& cached_hash(const std::string& password) {
    static std::mutex mutex;
    static std::map<std::string, std::string> hashes;
    std::lock_guard lock(mutex);
    auto found = hashes.find(password);
    if (found == hashes.end())
        found = hashes.emplace(password, hash_password(password)).first;
    return found->second;
}
