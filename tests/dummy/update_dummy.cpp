// A tiny program for the self-update tests: they copy it under a program's name, let the
// update replace it, and run what took its place. No test ever replaces its own binary.
#include <cstdio>

int main() {
    std::puts("update dummy");
    return 0;
}
