#include "bench_files.h"

#include "directory_walk.h"
#include "map_index.h"
#include "lump_name.h"
#include "screen.h"
#include "wad_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string scratch;

// Runs a program with stdin and stdout from and to the files given; false on any failure.
bool runProcess(const std::vector<std::string>& args, const std::string& in, const std::string& out,
                const std::string& folder = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string generated(const std::string& name, const std::vector<std::string>& args) {
    std::string path = scratch + "/" + name;
    if (!std::filesystem::exists(path)) {
        std::vector<std::string> command = {BENCH_WAD_GENERATOR};
        command.insert(command.end(), args.begin(), args.end());
        command.push_back(path);
        if (!runProcess(command, "/dev/null", "/dev/null")) {
            std::fprintf(stderr, "could not make %s\n", path.c_str());
        }
    }
    return path;
}

// Menu input that shows every map the file holds: each choice, a key for the picture and one
// for the table, then 0.
std::string allMapsInput(const std::string& wad) {
    WadFile file;
    std::string input;
    if (openWadFile(file, wad.c_str()) && readWadHeader(file)) {
        MapIndex index{};
        buildMapIndex(file, index);
        for (int e = 1; e <= episodeCount; ++e) {
            for (int m = 1; m <= missionCount; ++m) {
                if (index.present[e - 1][m - 1] != 0) {
                    input += std::to_string(e) + " " + std::to_string(m) + "\n\n";
                }
            }
        }
    }
    closeWadFile(file);
    input += "0\n";
    // In the scratch folder: the WAD may lie in a system folder.
    std::string path = scratch + "/" + std::filesystem::path(wad).filename().string() + ".input";
    FILE* out = std::fopen(path.c_str(), "w");
    if (out != nullptr) {
        std::fputs(input.c_str(), out);
        std::fclose(out);
    }
    return path;
}

} // namespace

bool prepareBenchmarks() {
    char pattern[] = "/tmp/suite-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    scratch = pattern;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::filesystem::copy_file(BENCH_FONT_FILE, scratch + "/Modern.fon");
    if (std::freopen("/dev/null", "r", stdin) == nullptr ||
        std::freopen("/dev/null", "w", stdout) == nullptr) {
        return false;
    }
    if (registerFonts(BENCH_FONT_FILE) <= 0) {
        std::fprintf(stderr, "cannot register %s\n", BENCH_FONT_FILE);
        return false;
    }
    return true;
}

void removeBenchmarkFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

std::string directoryWad(int64_t entries) {
    return generated("directory-" + std::to_string(entries) + ".wad",
                     {"directory", std::to_string(entries)});
}

std::string gridMapWad(int linedefs) {
    return generated("map-" + std::to_string(linedefs) + ".wad", {"map", std::to_string(linedefs)});
}

std::string oneLineWad() {
    return generated("oneline.wad", {"oneline"});
}

FreedoomMap freedoomLargestMap() {
    WadFile file;
    FreedoomMap best;
    int16_t episode = 0, mission = 0;
    int32_t largest = -1;
    auto note = [&](DirWalk&, int32_t, const DirEntry& entry) {
        if (isMapMarker(entry)) {
            episode = static_cast<int16_t>(entry.name[1] - '0');
            mission = static_cast<int16_t>(entry.name[3] - '0');
        } else if (lumpNameStartsWith(entry, "LINEDEFS") && entry.size > largest && episode >= 1 &&
                   episode <= 3) {
            largest = entry.size;
            best = {episode, mission};
        }
        return WalkStep::next;
    };
    if (openWadFile(file, freedoomWad.c_str()) && readWadHeader(file)) {
        forEachDirEntry(file, note);
    }
    closeWadFile(file);
    return best;
}

// The peak comes from /usr/bin/time: a child forked from this large process would start with
// this process's peak as its own.
ViewerRun runViewerOnAllMaps(const std::string& wad) {
    ViewerRun run;
    std::string peakFile = scratch + "/peak.txt";
    run.ok = runProcess({"/usr/bin/time", "-f", "%M", "-o", peakFile, BENCH_VIEWER, wad},
                        allMapsInput(wad), scratch + "/viewer-output.txt", scratch);
    FILE* in = std::fopen(peakFile.c_str(), "r");
    run.ok = in != nullptr && std::fscanf(in, "%ld", &run.peakKiB) == 1 && run.ok;
    if (in != nullptr) {
        std::fclose(in);
    }
    return run;
}

// The least peak of a few runs: shared libraries' pages come and go a little from run to run.
ViewerRun leastPeak(const std::string& wad) {
    ViewerRun least = runViewerOnAllMaps(wad);
    for (int i = 0; i < 4 && least.ok; ++i) {
        ViewerRun run = runViewerOnAllMaps(wad);
        least.ok = run.ok;
        least.peakKiB = std::min(least.peakKiB, run.peakKiB);
    }
    return least;
}

MemoryFigure viewerPeakMemoryGrowth() {
    ViewerRun small = leastPeak(oneLineWad());
    ViewerRun large = leastPeak(gridMapWad(32767));
    return {small.ok && large.ok, small.peakKiB, large.peakKiB};
}
