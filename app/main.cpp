#include <cstdio>

int main() {
    std::printf("pelmora %s\n", PELMORA_VERSION);
    return 0;
}
