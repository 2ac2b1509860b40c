// A slow link between a terminal and a program, as ssh across the world is: runs the program on a
// pseudo-terminal of its own, passes the terminal's keys to it and its output to the terminal,
// but keeps the program's graphics questions from the terminal and answers them itself, late or
// never. Timed keys can be typed too, counted like the answer from the moment of the question.
//
//   slow_link ANSWER_MS ANSWER [AT_MS KEYS]... -- PROGRAM ARGS...
//
// ANSWER_MS below 0: never answered. ANSWER and KEYS take \e, \n, \r and \xHH.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Event {
    long atMs;
    std::string bytes;
};

std::string unescaped(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '\\' || p[1] == '\0') {
            out.push_back(*p);
            continue;
        }
        char kind = *++p;
        if (kind == 'e') {
            out.push_back('\x1b');
        } else if (kind == 'n') {
            out.push_back('\n');
        } else if (kind == 'r') {
            out.push_back('\r');
        } else if (kind == 'x' && p[1] != '\0' && p[2] != '\0') {
            out.push_back(
                static_cast<char>(std::strtol(std::string(p + 1, 2).c_str(), nullptr, 16)));
            p += 2;
        } else {
            out.push_back(kind);
        }
    }
    return out;
}

// The questions a program asks the terminal, which this link keeps to itself.
bool takeQuestions(std::string& chunk) {
    bool asked = false;
    for (const char* question : {"\x1b[c", "\x1b[?2;1S", "\x1b[?1016$p"}) {
        for (size_t at; (at = chunk.find(question)) != std::string::npos;) {
            chunk.erase(at, std::strlen(question));
            asked = true;
        }
    }
    for (size_t at; (at = chunk.find("\x1b_G")) != std::string::npos;) {
        size_t end = chunk.find("\x1b\\", at);
        chunk.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
    }
    return asked;
}

void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    int dashes = 1;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0) {
        ++dashes;
    }
    if (dashes < 3 || dashes + 1 >= argc) {
        return 2;
    }
    std::vector<Event> events;
    long answerMs = std::atol(argv[1]);
    if (answerMs >= 0) {
        events.push_back({answerMs, unescaped(argv[2])});
    }
    for (int i = 3; i + 1 < dashes; i += 2) {
        events.push_back({std::atol(argv[i]), unescaped(argv[i + 1])});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
    struct winsize size {};
    ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
    struct termios saved {};
    bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        execvp(argv[dashes + 1], argv + dashes + 1);
        _exit(127);
    }
    if (terminal) {
        struct termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    bool asked = false;
    Clock::time_point askedAt;
    size_t next = 0;
    for (;;) {
        int timeout = -1;
        if (asked && next < events.size()) {
            auto due = askedAt + std::chrono::milliseconds(events[next].atMs);
            timeout = static_cast<int>(std::max<long>(
                0,
                std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count()));
        }
        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {master, POLLIN, 0}};
        poll(fds, 2, timeout);
        while (asked && next < events.size() &&
               Clock::now() >= askedAt + std::chrono::milliseconds(events[next].atMs)) {
            writeAll(master, events[next++].bytes);
        }
        char chunk[65536];
        if ((fds[0].revents & POLLIN) != 0) {
            ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n > 0) {
                writeAll(master, std::string(chunk, static_cast<size_t>(n)));
            }
        }
        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            std::string out(chunk, static_cast<size_t>(n));
            if (takeQuestions(out) && !asked) {
                asked = true;
                askedAt = Clock::now();
            }
            writeAll(STDOUT_FILENO, out);
        }
    }
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
