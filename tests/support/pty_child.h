#pragma once
// A program on a pseudo-terminal of the test's own: typed into, its output read back, the
// terminal's modes seen from outside, and how it ended (its signal, the memory it held).

#include <chrono>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <vector>

class PtyChild {
  public:
    PtyChild() = default;
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    // Runs the program on a terminal of that size, in the folder ("": the test's own), with TERM
    // set, UTF-8 text, and no display or terminal multiplexer in its environment.
    bool start(const std::string& program, const std::vector<std::string>& args,
               struct winsize size, const char* term, const std::string& folder = "");
    void type(const std::string& bytes);
    // Appends what the program wrote next to out; false at its end or the deadline.
    bool readSome(std::chrono::steady_clock::time_point deadline);
    // Reads to its end (or for the seconds given), then its exit status, 128 + the signal that
    // ended it, or -1 when it had to be killed; the most memory it held, in kilobytes.
    int finish(double seconds = 10, long* maxKilobytes = nullptr);
    void signal(int number);
    // The terminal's modes now; false once they cannot be read.
    bool modes(struct termios& now) const;

    std::string out;

  private:
    int pid_ = -1;
    int master_ = -1;
};
