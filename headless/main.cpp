#include <cstdio>

int main() {
    std::puts("football: not built yet");
    return 0;
}
