#pragma once
// An X server of the test's own (Xvfb on a free display) and the few things the window tests do
// with it: run a program in the background, screenshot, close a window as a window manager would.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class XServer {
  public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts Xvfb with one screen of the given size; false when Xvfb is missing or fails.
    bool start(int width, int height);
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

using Environment = std::map<std::string, std::optional<std::string>>;

// A program running beside the test, its standard output going to a file, stdin /dev/null.
class BackgroundProgram {
  public:
    BackgroundProgram() = default;
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool start(const std::string& program, const std::vector<std::string>& args,
               const Environment& env, const std::string& outputPath);
    // Exit status, 128 + signal, or -1 when it did not end in time (it is killed then).
    int wait(double seconds);

  private:
    pid_t pid_ = -1;
};

// Runs a tool found on PATH with DISPLAY set; returns its standard output, empty on failure.
std::string runX(const std::string& display, const std::string& tool,
                 const std::vector<std::string>& args, int* status = nullptr);

// How many pixels of the root window have each colour (0xRRGGBB).
std::map<uint32_t, long> screenColourCounts(const std::string& display);
// The root window's pixels (0xRRGGBB), row by row; empty when it cannot be read.
std::vector<uint32_t> screenPixels(const std::string& display);
// The root window's pixels once they differ from before and then hold still for a moment (or
// as they are after a few seconds): the screen after a redraw that something set off.
std::vector<uint32_t> screenAfter(const std::string& display, const std::vector<uint32_t>& before);

// The id of the window with this title, or 0 when there is none.
unsigned long findWindow(const std::string& display, const std::string& title);
// The id of the window of this class (a program's windows are of its name's class), or 0.
unsigned long findWindowOfClass(const std::string& display, const std::string& className);
// The window's title as the window manager reads it (_NET_WM_NAME, UTF-8).
std::string windowTitle(const std::string& display, unsigned long window);
// Sends the window the close request a window manager sends when its close button is pressed.
bool requestWindowClose(const std::string& display, unsigned long window);

// Polls until a file exists; false after the time limit.
bool waitForFile(const std::string& path, double seconds = 10);
