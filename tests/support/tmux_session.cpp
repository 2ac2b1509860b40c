#include "tmux_session.h"

#include "run_program.h"
#include "temp_dir.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unistd.h>

TmuxSession::~TmuxSession() {
    if (started_) {
        run({"kill-server"});
    }
    if (!socketPath_.empty()) {
        unlink(socketPath_.c_str());
    }
}

// Where tmux puts the socket of a named server; kill-server leaves the file behind.
namespace {
std::string socketFile(const std::string& name) {
    const char* folder = getenv("TMUX_TMPDIR");
    std::string base = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    return base + "/tmux-" + std::to_string(getuid()) + "/" + name;
}
} // namespace

std::string TmuxSession::run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-L", socket_, "-f", "/dev/null"};
    all.insert(all.end(), args.begin(), args.end());
    RunOptions options;
    options.closedInput = true;
    options.env["TMUX"] = std::nullopt;
    // A terminal of UTF-8 text, as a desktop's locale sets it up; a pane may ask for another.
    options.env["LC_ALL"] = "C.UTF-8";
    return runProgram(findTool("tmux"), all, options).out;
}

bool TmuxSession::start(const std::string& command, int columns, int rows,
                        const std::string& folder) {
    static std::atomic<int> counter{0};
    socket_ = "suite-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    if (findTool("tmux").empty()) {
        return false;
    }
    // The server ends itself after a while, so a test that dies half-way leaves nothing behind.
    std::string tmux = "tmux -L " + socket_;
    socketPath_ = socketFile(socket_);
    std::string selfEnd = "for i in $(seq 60); do sleep 5; " + tmux +
                          " has-session 2>/dev/null || break; done; " + tmux +
                          " kill-server 2>/dev/null; rm -f '" + socketPath_ + "'";
    std::vector<std::string> args = {"start-server",
                                     ";",
                                     "set-option",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-x",
                                     std::to_string(columns),
                                     "-y",
                                     std::to_string(rows)};
    if (!folder.empty()) {
        args.insert(args.end(), {"-c", folder});
    }
    args.insert(args.end(), {"sh", "-c", command, ";", "run-shell", "-b", selfEnd});
    run(args);
    started_ = format("#{pane_id}").rfind('%', 0) == 0;
    return started_;
}

void TmuxSession::sendKeys(const std::string& keys, bool literal) {
    if (literal) {
        run({"send-keys", "-l", keys});
    } else {
        run({"send-keys", keys});
    }
}

std::string TmuxSession::capture(bool escapes) {
    if (escapes) {
        return run({"capture-pane", "-p", "-e"});
    }
    return run({"capture-pane", "-p"});
}

void TmuxSession::resize(int columns, int rows) {
    run({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::captureAll(bool escapes) {
    if (escapes) {
        return run({"capture-pane", "-p", "-e", "-S", "-"});
    }
    return run({"capture-pane", "-p", "-S", "-"});
}

void TmuxSession::setGlobalOption(const std::string& name, const std::string& value) {
    run({"set-option", "-g", name, value});
}

std::string TmuxSession::format(const std::string& text) {
    std::string out = run({"display-message", "-p", text});
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

bool TmuxSession::waitForText(const std::string& text, double seconds) {
    return waitUntil([&] { return captureAll().find(text) != std::string::npos; }, seconds);
}

std::string TmuxSession::waitForScreen(const std::string& text, bool shows, double seconds) {
    std::string shown;
    waitUntil(
        [&] {
            shown = capture();
            return (shown.find(text) != std::string::npos) == shows;
        },
        seconds);
    return shown;
}

bool TmuxSession::waitForKeyMode(double seconds) {
    std::string tty = format("#{pane_tty}");
    RunOptions options;
    options.closedInput = true;
    return waitUntil(
        [&] {
            std::string modes = " " + runProgram(findTool("stty"), {"-F", tty, "-a"}, options).out;
            std::replace(modes.begin(), modes.end(), '\n', ' ');
            modes += " ";
            return modes.find(" -icanon") != std::string::npos &&
                   modes.find(" -echo ") != std::string::npos;
        },
        seconds);
}

std::vector<std::string> TmuxSession::clientCommand() const {
    return {findTool("tmux"), "-L", socket_, "attach-session"};
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string fileText(const std::string& path) {
    std::vector<uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
