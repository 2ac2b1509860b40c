// Benchmarks of the viewer's steps on generated WADs and on freedoom1.wad, and the figures they
// must reach: linear growth per step, drawShownMap against a plain floor, and the peak memory of a
// whole run. Figures are ratios, printed beside their bounds after the benchmark table.
#include "bench_files.h"
#include "braille_picture.h"
#include "draw_floor.h"
#include "frame_buffer.h"
#include "lump_locator.h"
#include "map_drawing.h"
#include "map_index.h"
#include "screen.h"
#include "thing_statistics.h"
#include "viewer_startup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace {

// Attaches a file as the viewer's WAD for one benchmark, and closes it after.
struct ViewerFile {
    explicit ViewerFile(const std::string& path) {
        FILE* stream = std::fopen(path.c_str(), "rb");
        ok = stream != nullptr && loadWadMenu(stream) == WadMenu::episodes;
    }
    ~ViewerFile() { resetViewerState(); }
    bool ok = false;
};

// The statistics of a menu choice: the THINGS lump the index holds for the map.
void showIndexedStatistics(int episode, int mission) {
    MapSource source = locatedMapSource();
    source.things = mapIndex.things[episode - 1][mission - 1];
    showMapStatistics(source, episodeLevelHead(episode, mission));
}

void buildIndex(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        WadFile wad;
        openWadFile(wad, path.c_str());
        readWadHeader(wad);
        MapIndex index{};
        benchmark::DoNotOptimize(buildMapIndex(wad, index));
        closeWadFile(wad);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BuildMapIndex(benchmark::State& state) {
    buildIndex(state, directoryWad(state.range(0)));
}
BENCHMARK(BM_BuildMapIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The map steps one after the other, as a menu choice runs them (the key waits end at once).
void BM_ViewMap(benchmark::State& state) {
    ViewerFile file(gridMapWad(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        locateLevelLumps(1, 1);
        if (loadVertices()) {
            mapPictureBox = mapBoundingBox();
            setVideoMode(bestGraphicsMode);
            drawMapPicture();
            setVideoMode(startupVideoMode);
            freeVertices();
        }
        showIndexedStatistics(1, 1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ViewMap)->Arg(16384)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_LocateAndLoad(benchmark::State& state) {
    ViewerFile file(gridMapWad(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        locateLevelLumps(1, 1);
        loadVertices();
        freeVertices();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LocateAndLoad)->Arg(16384)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_DrawMap(benchmark::State& state) {
    ViewerFile file(gridMapWad(static_cast<int>(state.range(0))));
    locateLevelLumps(1, 1);
    loadVertices();
    for (auto _ : state) {
        mapPictureBox = mapBoundingBox();
        setVideoMode(bestGraphicsMode);
        drawMapPicture();
        setVideoMode(startupVideoMode);
    }
    freeVertices();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawMap)->Arg(16384)->Arg(32767)->Unit(benchmark::kMillisecond);

// The same reads through the stream and the same pixels set by a plain integer line loop.
void BM_DrawFloor(benchmark::State& state) {
    ViewerFile file(gridMapWad(static_cast<int>(state.range(0))));
    locateLevelLumps(1, 1);
    loadVertices();
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawFloor());
    }
    freeVertices();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawFloor)->Arg(16384)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_Statistics(benchmark::State& state) {
    ViewerFile file(gridMapWad(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        showIndexedStatistics(1, 1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Statistics)->Arg(16384)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_ViewFreedoomLargestMap(benchmark::State& state) {
    FreedoomMap map = freedoomLargestMap();
    if (map.episode == 0) {
        state.SkipWithError("freedoom1.wad is not installed");
        return;
    }
    ViewerFile file(freedoomWad);
    for (auto _ : state) {
        locateLevelLumps(map.episode, map.mission);
        if (loadVertices()) {
            mapPictureBox = mapBoundingBox();
            setVideoMode(bestGraphicsMode);
            drawMapPicture();
            setVideoMode(startupVideoMode);
            freeVertices();
        }
        showIndexedStatistics(map.episode, map.mission);
    }
    char label[sizeof "E-2147483648M-2147483648"];
    std::snprintf(label, sizeof label, "E%dM%d", int{map.episode}, int{map.mission});
    state.SetLabel(label);
}
BENCHMARK(BM_ViewFreedoomLargestMap)->Unit(benchmark::kMillisecond);

// A 200 by 60 terminal's braille picture of a buffer full of lines in every colour.
void BM_TerminalPicture(benchmark::State& state) {
    resetFrameBuffer(200 * 2, 60 * 4);
    setWorldWindow(worldYUp, 0, 0, 1000, 1000);
    for (int i = 0; i < 2000; ++i) {
        setColour(static_cast<int16_t>(1 + i % 15));
        moveToWorld((i * 37) % 1000, (i * 91) % 1000);
        lineToWorld((i * 53) % 1000, (i * 17) % 1000);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = brailleTerminalPicture(200, 60).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_TerminalPicture)->Unit(benchmark::kMillisecond);

void BM_ProcessFreedoomAllMaps(benchmark::State& state) {
    for (auto _ : state) {
        if (!runViewerOnAllMaps(freedoomWad).ok) {
            state.SkipWithError("the viewer run failed");
            return;
        }
    }
}
BENCHMARK(BM_ProcessFreedoomAllMaps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProcessLimitMap(benchmark::State& state) {
    for (auto _ : state) {
        if (!runViewerOnAllMaps(gridMapWad(32767)).ok) {
            state.SkipWithError("the viewer run failed");
            return;
        }
    }
}
BENCHMARK(BM_ProcessLimitMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each run's time per iteration while the console shows the table.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) {
                seconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// A figure of 0 or less means its benchmarks did not run (a filter left them out).
void printFigure(const char* what, double value, const char* bound, double limit) {
    if (value <= 0) {
        std::fprintf(stderr, "%-58s %8s   bound %-8s\n", what, "-", bound);
        return;
    }
    std::fprintf(stderr, "%-58s %8.2f   bound %-8s %s\n", what, value, bound,
                 value <= limit ? "met" : "NOT MET");
}

// Time per record at the larger size over time per record at the smaller one.
double slopeRatio(RecordingReporter& r, const std::string& name, double small, double large) {
    double a = r.seconds[name + "/" + std::to_string(static_cast<long>(small))] / small;
    double b = r.seconds[name + "/" + std::to_string(static_cast<long>(large))] / large;
    return a > 0 ? b / a : 0;
}

void printFigures(RecordingReporter& r) {
    std::fprintf(stderr, "\nFigures\n");
    printFigure("buildMapIndex: time per entry, 1000000 over 100000",
                slopeRatio(r, "BM_BuildMapIndex", 100000, 1000000), "<= 1.5", 1.5);
    for (const char* step : {"BM_LocateAndLoad", "BM_DrawMap", "BM_Statistics", "BM_ViewMap"}) {
        std::string what = std::string(step + 3) + ": time per record, 32767 over 16384";
        printFigure(what.c_str(), slopeRatio(r, step, 16384, 32767), "<= 1.5", 1.5);
    }
    double draw = r.seconds["BM_DrawMap/32767"], floor = r.seconds["BM_DrawFloor/32767"];
    printFigure("drawMap on the limit map over its floor", floor > 0 ? draw / floor : 0, "<= 2", 2);
    MemoryFigure memory = viewerPeakMemoryGrowth();
    if (!memory.ok) {
        std::fprintf(stderr, "viewer peak RSS: the viewer runs failed\n");
        return;
    }
    // Growth may be 0 or less: shown as it is, not as "not measured".
    long growth = memory.limitKiB - memory.oneLineKiB;
    std::fprintf(stderr, "%-58s %8ld   bound %-8s %s\n",
                 "viewer peak RSS growth, one-line map to limit map (KiB)", growth, "<= 128",
                 growth <= 128 ? "met" : "NOT MET");
    std::fprintf(
        stderr, "    (least of five runs: %ld KiB on the one-line map, %ld KiB on the limit map)\n",
        memory.oneLineKiB, memory.limitKiB);
}

} // namespace

int main(int argc, char** argv) {
    if (!prepareBenchmarks()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter);
    benchmark::Shutdown();
    removeBenchmarkFiles();
    return 0;
}
