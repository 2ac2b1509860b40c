#pragma once
// A tmux server of the test's own (its own socket) with one pane: a real terminal for a program,
// typed into and read back by the test.

#include <string>
#include <vector>

// Absolute path of a tool on PATH, or "" when it is not installed.
std::string findTool(const std::string& name);

class TmuxSession {
  public:
    TmuxSession() = default;
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Starts the pane running a shell command; the pane stays readable after it ends.
    bool start(const std::string& command, int columns = 80, int rows = 24);
    // Keys in tmux's names ("Enter", "Up", "C-c"), or literal text when literal is true.
    void sendKeys(const std::string& keys, bool literal = false);
    // The pane's visible text; with escapes, its colours as SGR sequences too.
    std::string capture(bool escapes = false);
    // A tmux format such as "#{alternate_on}" evaluated for the pane.
    std::string format(const std::string& text);
    // Polls the pane until its text holds what is looked for; false after the time limit.
    bool waitForText(const std::string& text, double seconds = 10);
    // Waits until the pane's command has ended.
    bool waitForEnd(double seconds = 10);

  private:
    std::string run(const std::vector<std::string>& args);
    std::string socket_;
    bool started_ = false;
};

// The lines of a text, without their line ends.
std::vector<std::string> splitLines(const std::string& text);
