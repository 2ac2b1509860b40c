#pragma once
// Runs the built viewer on a WAD file in a fresh folder that holds the label font, with no
// display, and cuts its output into the parts a test compares.

#include "run_program.h"
#include "temp_dir.h"
#include "wad_writer.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// The SHA-256 of the Freedoom release whose figures the tests hold: Debian's freedoom 0.12.1.
inline const std::string freedoom1Sha256 =
    "84c3a912f2973892a8025d09d65f5053b1ee2304968a5a172526d683a185b885";
inline const std::string freedoom2Sha256 =
    "c72de2af7e2d0c17f6213e751a167e2f1913278aaf37ae6957854fe3cd6588ca";

// Whether the file at path is the release of that SHA-256; when not, why says so for a skip (not
// installed, another release). A file there that cannot be summed fails the test.
bool isRelease(const std::string& path, const std::string& sha256, std::string& why);

// The environment every run of the viewer gets: no display, SDL's dummy video driver.
RunOptions viewerOptions(const std::string& folder, const std::string& input);

// Puts a copy of the built label font into the folder as Modern.fon; one there already stays.
void copyLabelFont(const std::string& folder);

// The built viewer run with the options: the one way every test starts it as a program.
ProgramResult runViewerProgram(const std::vector<std::string>& args, const RunOptions& options);
// The same in the folder on the input, in the environment of viewerOptions.
ProgramResult runViewerIn(const std::string& folder, const std::vector<std::string>& args,
                          const std::string& input = "");

struct ViewerRun {
    TempDir dir;
    ProgramResult result;
};

// Writes the WAD as t.wad next to a copy of Modern.fon and runs levplot with the arguments on
// the input.
void runViewer(ViewerRun& run, const Bytes& wad, const std::string& input,
               const std::vector<std::string>& args = {"t.wad"});

// A folder holding the label font and the WADs of a test, where the viewer runs on no input.
struct ExportFolder {
    TempDir dir;
    ExportFolder();
    ProgramResult run(const std::vector<std::string>& args, double timeout = 30) const;
};

// The menu's full text for a file name and the maps present ("E1M1", "E3M9", ...).
std::string expectedMenu(const std::string& fileName, const std::vector<std::string>& maps);

// The Doom II menu's full text for a file name and the map numbers present.
std::string expectedMapNumberMenu(const std::string& fileName, const std::vector<int>& maps);

// The output cut at every menu: part 0 is what came before the first menu (nothing, normally),
// part i the menu i and whatever followed it up to the next menu.
std::vector<std::string> menuPasses(const std::string& out);
// What a pass printed after its menu: the locator's lines, the statistics.
std::string afterMenu(const std::string& pass);
// The statistics table in a pass, from "Stats for" on; empty when there is none.
std::string statisticsIn(const std::string& pass);
// The locator's lines in a pass: from "Searching" up to the statistics.
std::string locatorIn(const std::string& pass);

// What followed each menu of a run: "" for nothing, "view E1M1" or "view MAP07" for a map shown
// with its statistics (an ExMy map's head checked to name its episode and level), else the exact
// text printed.
std::vector<std::string> passOutcomes(const std::string& out);

// The first n lines of a text, line ends included.
std::string firstLines(const std::string& text, int n = 1);

// Counts of the columns "1,2", "3" and "4" by printed name; rows not named are all zero.
using ThingCounts = std::map<std::string, std::array<int, 3>>;
// The statistics table as the viewer prints it.
std::string expectedStatistics(int episode, int mission, long things, const ThingCounts& counts);
// The table of a Doom II file's map: "Stats for Map: 7." and Doom II's rows after the 30.
std::string expectedMapNumberStatistics(int number, long things, const ThingCounts& counts);
// The table of a map chosen by a name of no other form: "Stats for Map: NAME." and the 30 rows.
std::string expectedNamedStatistics(const std::string& name, long things,
                                    const ThingCounts& counts);
