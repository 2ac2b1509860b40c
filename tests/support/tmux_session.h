#pragma once
// A tmux server of the test's own (its own socket) with one pane: a real terminal for a program,
// typed into and read back by the test.

#include "run_program.h"

#include <string>
#include <vector>

class TmuxSession {
  public:
    TmuxSession() = default;
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Starts the pane running a shell command, in the folder given or the test's own; the pane
    // stays readable after the command ends.
    bool start(const std::string& command, int columns = 80, int rows = 24,
               const std::string& folder = "");
    // Keys in tmux's names ("Enter", "Up", "C-c"), or literal text when literal is true.
    void sendKeys(const std::string& keys, bool literal = false);
    // The pane's visible text; with escapes, its colours as SGR sequences too.
    std::string capture(bool escapes = false);
    // All the pane's text from the first line on, the lines scrolled off the top included (tmux
    // scrolls the screen by one line when the pane's command ends).
    std::string captureAll(bool escapes = false);
    // Sets a server option for every session ("mouse", "on").
    void setGlobalOption(const std::string& name, const std::string& value);
    // Gives the pane a new size, as when the user resizes the terminal.
    void resize(int columns, int rows);
    // A tmux format such as "#{alternate_on}" evaluated for the pane.
    std::string format(const std::string& text);
    // Polls the pane until its text (scrolled-off lines too) holds what is looked for; false
    // after the time limit.
    bool waitForText(const std::string& text, double seconds = 10);
    // Polls the visible screen until it shows the text (or, with shows false, no longer shows
    // it); returns that screen, or the one shown at the time limit.
    std::string waitForScreen(const std::string& text, bool shows = true, double seconds = 10);
    // Waits until the pane's terminal is in a key wait's mode (no canonical input, no echo),
    // so that a key sent next is read by the wait.
    bool waitForKeyMode(double seconds = 10);
    // The command line of a tmux client showing the session, for a terminal to run.
    std::vector<std::string> clientCommand() const;

  private:
    std::string run(const std::vector<std::string>& args);
    std::string socket_;
    std::string socketPath_; // the server's socket file, which kill-server leaves behind
    bool started_ = false;
};

// A text as one word for sh, in single quotes.
std::string shellQuoted(const std::string& text);
// A file's whole content; empty when it cannot be read.
std::string fileText(const std::string& path);

// The lines of a text, without their line ends.
std::vector<std::string> splitLines(const std::string& text);
