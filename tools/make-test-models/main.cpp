// make-test-models <directory>: writes the neutral model set into an existing directory.
#include <cstdio>

#include "TestModelSet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    if (!velmora::testing::WriteTestModelSet(argv[1])) {
        std::fprintf(stderr, "cannot write the model set into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
