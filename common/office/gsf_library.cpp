/*
 * Runs gsf_init once per process, on the first call from any thread.
 */
#include "office/gsf_library.h"

#include <gsf/gsf-utils.h>

#include <mutex>

void init_gsf_library() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}
