#include "x_display.h"

#include "run_program.h"

#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads the display number that Xvfb writes to its -displayfd pipe once it accepts clients.
std::string readDisplayNumber(int fd, double seconds) {
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        struct pollfd request = {fd, POLLIN, 0};
        if (poll(&request, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        if (read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return number;
        }
        number.push_back(c);
    }
    return "";
}

int waitForChild(pid_t pid, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (waitForChild(pid_, 5) < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
}

bool XServer::start(int width, int height) {
    std::string xvfb = findTool("Xvfb");
    int ends[2];
    if (xvfb.empty() || pipe(ends) != 0) {
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        close(ends[0]);
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        std::string fd = std::to_string(ends[1]);
        // Under a time limit, so a test that dies half-way leaves no server behind for long.
        std::string limit = findTool("timeout");
        if (!limit.empty()) {
            execl(limit.c_str(), "timeout", "300", xvfb.c_str(), "-displayfd", fd.c_str(),
                  "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
                  static_cast<char*>(nullptr));
        }
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string number = pid_ > 0 ? readDisplayNumber(ends[0], 20) : "";
    close(ends[0]);
    if (number.empty()) {
        return false;
    }
    display_ = ":" + number;
    return true;
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool BackgroundProgram::start(const std::string& program, const std::vector<std::string>& args,
                              const Environment& env, const std::string& outputPath) {
    pid_ = fork();
    if (pid_ == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        for (const auto& [name, value] : env) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid_ > 0;
}

int BackgroundProgram::wait(double seconds) {
    int status = waitForChild(pid_, seconds);
    if (status >= 0) {
        pid_ = -1;
    }
    return status;
}

std::string runX(const std::string& display, const std::string& tool,
                 const std::vector<std::string>& args, int* status) {
    RunOptions options;
    options.closedInput = true;
    options.env["DISPLAY"] = display;
    std::string path = findTool(tool);
    ProgramResult result = path.empty() ? ProgramResult{} : runProgram(path, args, options);
    if (status != nullptr) {
        *status = result.status;
    }
    return result.status == 0 ? result.out : std::string();
}

std::vector<uint32_t> screenPixels(const std::string& display) {
    std::string rgb = runX(display, "import", {"-window", "root", "-depth", "8", "rgb:-"});
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        pixels.push_back(static_cast<uint32_t>(static_cast<unsigned char>(rgb[i])) << 16 |
                         static_cast<uint32_t>(static_cast<unsigned char>(rgb[i + 1])) << 8 |
                         static_cast<unsigned char>(rgb[i + 2]));
    }
    return pixels;
}

std::vector<uint32_t> screenAfter(const std::string& display, const std::vector<uint32_t>& before) {
    std::vector<uint32_t> now = screenPixels(display);
    for (int attempt = 0; attempt < 50 && now == before; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = screenPixels(display);
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<uint32_t> later = screenPixels(display);
        if (later == now) {
            break;
        }
        now = later;
    }
    return now;
}

std::map<uint32_t, long> screenColourCounts(const std::string& display) {
    std::map<uint32_t, long> counts;
    for (uint32_t colour : screenPixels(display)) {
        ++counts[colour];
    }
    return counts;
}

unsigned long findWindow(const std::string& display, const std::string& title) {
    std::string found = runX(display, "xdotool", {"search", "--name", "^" + title + "$"});
    return found.empty() ? 0 : std::strtoul(found.c_str(), nullptr, 10);
}

unsigned long findWindowOfClass(const std::string& display, const std::string& className) {
    std::string found = runX(display, "xdotool", {"search", "--class", "^" + className + "$"});
    return found.empty() ? 0 : std::strtoul(found.c_str(), nullptr, 10);
}

std::string windowTitle(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return "";
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    std::string title;
    if (XGetWindowProperty(connection, window, XInternAtom(connection, "_NET_WM_NAME", False), 0,
                           1024, False, XInternAtom(connection, "UTF8_STRING", False), &type,
                           &format, &count, &after, &value) == Success &&
        value != nullptr) {
        title.assign(reinterpret_cast<const char*>(value), count);
    }
    if (value != nullptr) {
        XFree(value);
    }
    XCloseDisplay(connection);
    return title;
}

bool requestWindowClose(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    XCloseDisplay(connection);
    return sent != 0;
}

bool waitForFile(const std::string& path, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
