#include "in_process_viewer.h"

#include "lump_locator.h"
#include "map_drawing.h"
#include "run_program.h"
#include "screen.h"
#include "temp_dir.h"
#include "viewer_startup.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

bool prepareInProcessViewer() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (std::freopen("/dev/null", "r", stdin) == nullptr) {
        return false;
    }
    std::string font = builtShareDir() + "/Modern.fon";
    return registerFonts(font.c_str()) > 0;
}

std::string captureStdoutOf(void (*f)(void*), void* context) {
    TempDir dir;
    std::string path = dir.file("stdout");
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    close(file);
    f(context);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::vector<uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

InProcessWad::InProcessWad(Bytes bytes) : bytes_(std::move(bytes)) {
    FILE* stream = fmemopen(bytes_.data(), bytes_.size(), "rb");
    captureStdout(
        [&] { indexed_ = stream != nullptr && loadWadMenu(stream) == WadMenu::episodes; });
}

InProcessWad::~InProcessWad() {
    resetViewerState();
}

std::string InProcessWad::paint(int16_t episode, int16_t mission) {
    return captureStdout([&] {
        locateLevelLumps(episode, mission);
        if (loadVertices()) {
            mapPictureBox = mapBoundingBox();
            setVideoMode(bestGraphicsMode);
            drawMapPicture();
            freeVertices();
        }
    });
}
