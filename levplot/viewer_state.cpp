#include "viewer_state.h"

#include <cstdlib>

WadFile wadFile;
std::string wadFileName;
MapIndex mapIndex;
LevelLumps levelLumps;
char levelId[5];
uint8_t* vertexBuffer = nullptr;
int32_t vertexBufferSize = 0;

void resetViewerState() {
    closeWadFile(wadFile);
    wadFile = WadFile{};
    wadFileName.clear();
    mapIndex = MapIndex{};
    levelLumps = LevelLumps{};
    levelId[0] = '\0';
    std::free(vertexBuffer);
    vertexBuffer = nullptr;
    vertexBufferSize = 0;
}
