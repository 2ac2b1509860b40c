// Drives the screen component from its command line, one operation per argument, so tests can
// run it behind pipes, in a tmux pane or on an X display and look at what it did.
//
//   say:TEXT   prints TEXT and a line end      put:TEXT  prints TEXT
//   mode:N  rows:N  bg:N  clear:N              the screen operations
//   key        readKey, prints "key=N"         pressed   keyPressed, prints "pressed=0|1"
//   waitkey    keyPressed until a key, then readKey, prints "key=N"
//   scan       a number as the menus read one, prints "scan=N" or "scan=none"
//   line       one line, prints "line=[TEXT]" or "line=none"
//   hold-stdin standard input becomes an empty pipe that stays open
//   spin:N     N keyPressed calls, prints "spin keys=K cpu-ms=C wall-ms=W"
//   surface    prints "surface=KIND WxH"
//   picture    fills the frame buffer with a test picture (see fillPicture)
//   redraw     makes the test picture the screen's redraw step
//   lines      draws the line picture (see drawLines) and makes it the redraw step
//   title:NAME setPictureTitle(NAME)
//   sleep:MS   waitfile:PATH (waits until PATH exists)
//   note:PATH  writes the probe's process id to PATH, so a test knows how far it came

#include "frame_buffer.h"
#include "line_reader.h"
#include "menu_input.h"
#include "screen.h"
#include "standard_input.h"
#include "surface.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

int16_t number(const std::string& text) {
    return static_cast<int16_t>(std::atoi(text.c_str()));
}

const char* surfaceName(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::none:
        return "none";
    case SurfaceKind::window:
        return "window";
    case SurfaceKind::terminalPicture:
        return "terminal";
    case SurfaceKind::offscreen:
        return "offscreen";
    }
    return "?";
}

// Top half blue; bottom left quarter red; bottom right quarter black with a white diagonal;
// a green frame one pixel wide around the whole buffer.
void fillPicture() {
    const FrameBuffer& buffer = frameBuffer();
    int w = buffer.width;
    int h = buffer.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t colour = y < h / 2 ? 1 : x < w / 2 ? 4 : 0;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                colour = 2;
            }
            setFramePixel(x, y, colour);
        }
    }
    for (int y = h / 2 + 1; y < h - 1; ++y) {
        setFramePixel(w / 2 + (y - h / 2), y, 15);
    }
}

// World lines one unit to the pixel on a 1024 by 768 buffer, y upwards: vertical lines at
// x = 300 (green), 302 (cyan) and 700 (red), a horizontal blue line at y = 367 (row 400).
void drawLines() {
    setWorldWindow(worldYUp, 0, 767, 1023, 0);
    struct Line {
        int16_t colour;
        double x0, y0, x1, y1;
    } lines[] = {{green, 300, 0, 300, 767},
                 {cyan, 302, 0, 302, 767},
                 {red, 700, 0, 700, 767},
                 {blue, 0, 367, 1023, 367}};
    for (const Line& line : lines) {
        setColour(line.colour);
        moveToWorld(line.x0, line.y0);
        lineToWorld(line.x1, line.y1);
    }
}

long cpuMilliseconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000L;
}

void spin(int count) {
    auto start = std::chrono::steady_clock::now();
    long cpuStart = cpuMilliseconds();
    int keys = 0;
    for (int i = 0; i < count; ++i) {
        keys += keyPressed() != 0 ? 1 : 0;
    }
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    printf("spin keys=%d cpu-ms=%ld wall-ms=%ld\n", keys, cpuMilliseconds() - cpuStart,
           static_cast<long>(wall.count()));
}

// A number read as the map menu reads one, between the key reads around it.
void scanNumber() {
    int64_t value = 0;
    if (readMenuNumber(value) != MenuInput::number) {
        printf("scan=none\n");
        return;
    }
    printf("scan=%lld\n", static_cast<long long>(value));
}

void holdStdin() {
    int ends[2];
    if (pipe(ends) == 0) {
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]); // the write end stays open and unused for the probe's life
    }
}

void waitFile(const std::string& path) {
    for (int i = 0; i < 2000 && access(path.c_str(), F_OK) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void note(const std::string& path) {
    if (FILE* file = fopen(path.c_str(), "w")) {
        fprintf(file, "%d\n", static_cast<int>(getpid()));
        fclose(file);
    }
}

bool run(const std::string& op) {
    size_t colon = op.find(':');
    std::string name = op.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : op.substr(colon + 1);
    if (name == "say" || name == "put") {
        printf("%s%s", arg.c_str(), name == "say" ? "\n" : "");
    } else if (name == "mode") {
        setVideoMode(number(arg));
    } else if (name == "rows") {
        setTextRows(number(arg));
    } else if (name == "bg") {
        setBackgroundColour(number(arg));
    } else if (name == "clear") {
        clearScreen(number(arg));
    } else if (name == "key") {
        printf("key=%d\n", readKey());
    } else if (name == "pressed") {
        printf("pressed=%d\n", keyPressed() != 0 ? 1 : 0);
    } else if (name == "waitkey") {
        while (keyPressed() == 0) {
        }
        printf("key=%d\n", readKey());
    } else if (name == "scan") {
        scanNumber();
    } else if (name == "line") {
        char text[256];
        if (readBoundedLine(text, sizeof text)) {
            printf("line=[%s]\n", text);
        } else {
            printf("line=none\n");
        }
    } else if (name == "hold-stdin") {
        holdStdin();
    } else if (name == "spin") {
        spin(number(arg));
    } else if (name == "surface") {
        printf("surface=%s %dx%d\n", surfaceName(currentSurface()), frameBuffer().width,
               frameBuffer().height);
    } else if (name == "picture") {
        fillPicture();
    } else if (name == "redraw") {
        setRedrawStep(fillPicture);
    } else if (name == "lines") {
        drawLines();
        setRedrawStep(drawLines);
    } else if (name == "title") {
        setPictureTitle(arg.c_str());
    } else if (name == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg.c_str())));
    } else if (name == "waitfile") {
        waitFile(arg);
    } else if (name == "note") {
        fflush(stdout);
        note(arg);
    } else {
        fprintf(stderr, "screen_probe: unknown operation %s\n", op.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!run(argv[i])) {
            return 2;
        }
    }
    return 0;
}
