// libgsf 1.14.50 leaks a directory entry of about a hundred bytes when it gives up on a
// broken container (gsf_infile_msole_new returning NULL): not ours to mend, so the leak
// checker passes over what libgsf allocated. It sees libgsf's frames only when every
// allocation is unwound fully.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgsf-1.so\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
