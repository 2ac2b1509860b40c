// Which surface the graphics mode takes where no picture can be shown, and what it leaves.

#include "run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* what;
    const char* display;
    const char* driver;
};

TEST(SurfaceChoice, WithoutADisplayOrTerminalTheBufferIsOffscreen) {
    const Case cases[] = {
        {"no display named", nullptr, nullptr},
        {"display unreachable", ":59999", nullptr},
        {"dummy driver", ":59999", "dummy"},
        {"offscreen driver", ":59999", "offscreen"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.closedInput = true;
        options.env["TERM"] = "xterm-256color";
        options.env["DISPLAY"] = c.display ? std::optional<std::string>(c.display) : std::nullopt;
        options.env["WAYLAND_DISPLAY"] = std::nullopt;
        options.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/bus"; // none to start
        options.env["SDL_VIDEODRIVER"] =
            c.driver ? std::optional<std::string>(c.driver) : std::nullopt;
        ProgramResult result =
            runProgram(SCREEN_PROBE,
                       {"surface", "mode:-2", "surface", "picture", "waitkey", "mode:-2", "surface",
                        "mode:-1", "surface", "mode:-1", "surface"},
                       options);
        EXPECT_EQ(result.out, "surface=none 0x0\n"
                              "surface=offscreen 640x480\n"
                              "key=-1\n"
                              "surface=offscreen 640x480\n"
                              "surface=none 640x480\n"
                              "surface=none 640x480\n")
            << c.what;
        EXPECT_EQ(result.err, "") << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
    }
}

// The libraries behind a picture are loaded only by a run that may show it: SDL2 once a display
// is named, libchafa and GLib only with the terminal on standard output (never in a test's
// pipes). The dynamic loader's own trace of the files it loads tells.
TEST(SurfaceChoice, PictureLibrariesAreLoadedOnlyWhereThePictureMayShow) {
    struct LibraryCase {
        const char* what;
        const char* display;
        bool sdlLoaded;
    } cases[] = {
        {"no display named", nullptr, false},
        {"a display named, unreachable", ":59999", true},
    };
    for (const LibraryCase& c : cases) {
        RunOptions options;
        options.closedInput = true;
        options.env["TERM"] = "xterm-256color";
        options.env["DISPLAY"] = c.display ? std::optional<std::string>(c.display) : std::nullopt;
        options.env["WAYLAND_DISPLAY"] = std::nullopt;
        options.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/bus";
        options.env["LD_DEBUG"] = "files";
        ProgramResult result = runProgram(SCREEN_PROBE, {"mode:-2", "surface", "mode:-1"}, options);
        EXPECT_EQ(result.out, "surface=offscreen 640x480\n") << c.what;
        EXPECT_EQ(result.err.find("file=libSDL2") != std::string::npos, c.sdlLoaded) << c.what;
        EXPECT_EQ(result.err.find("file=libchafa"), std::string::npos) << c.what;
        EXPECT_EQ(result.err.find("file=libglib"), std::string::npos) << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
    }
}

} // namespace
