#include <cstdio>

int main() {
    std::puts("passing-lane: nothing to run yet");
    return 0;
}
