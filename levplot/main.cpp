#include "viewer_startup.h"

int main(int argc, char** argv) {
    return runLevplot(argc, argv);
}
