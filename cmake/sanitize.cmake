# The whole tree under -fsanitize=${STAFF_SANITIZE} ("address,undefined" or "thread"), for
# CI's second and third build directories and for runs by hand (see CONTRIBUTING.md).
#
# A Debug build: Qt's own asserts in the templates that our code instantiates (QFuture,
# containers) are on, and libstdc++ checks indexes and preconditions. Line tables only, so
# that every report names files and lines. AddressSanitizer runs at -O0, which builds in
# little more than half the time of -O1 while the tests take only a little longer;
# ThreadSanitizer needs -O1 to run the tests at a bearable speed.
if(STAFF_SANITIZE MATCHES "thread" AND STAFF_SANITIZE MATCHES "address")
  message(FATAL_ERROR "STAFF_SANITIZE: thread cannot be combined with address")
endif()
if(STAFF_SANITIZE MATCHES "thread")
  set(optimisation -O1)
else()
  set(optimisation -O0)
endif()
add_compile_options(-fsanitize=${STAFF_SANITIZE} -fno-omit-frame-pointer ${optimisation} -g1)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=${STAFF_SANITIZE})
if(STAFF_SANITIZE MATCHES "undefined")
  # Undefined behaviour fails the test that shows it, as a memory error does.
  add_compile_options(-fno-sanitize-recover=undefined)
endif()

# What every test process gets: the suppression files (each entry says why it is there) and
# reports that stop the test and show where. Under AddressSanitizer the test binaries run
# whole (one ctest entry each, see tests/CMakeLists.txt), so a report shows up once. The tests start
# helper programs through QProcess, which forks the multi-threaded test binary: the child
# only runs exec, so ThreadSanitizer need not give up on it (die_after_fork=0).
set(sanitizer_files ${CMAKE_SOURCE_DIR}/tests/sanitizers)
set(STAFF_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "LSAN_OPTIONS=suppressions=${sanitizer_files}/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
)
# Built into the ThreadSanitizer test binaries (tests/sanitizers/tsan_qt_handoffs.cpp), so
# that they hold also when the build lists a binary's tests.
set(STAFF_TSAN_OPTIONS
    "suppressions=${sanitizer_files}/tsan.supp:die_after_fork=0:second_deadlock_stack=1:print_suppressions=0")
