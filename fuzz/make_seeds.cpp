// Writes the fuzz targets' seed corpora with the tests' own WAD writer:
//   make_fuzz_seeds CORPUS_DIR MODERN_FON
// The files are kept in the repository; run this again only to change them.
#include "temp_dir.h"
#include "wad_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

Bytes sampleThings() {
    return encodeThings({{0, 0, 0, 1, 0x07},
                         {64, 64, 90, 3004, 0x04},
                         {128, 0, 0, 2001, 0x17},
                         {-64, 32, 0, 11, 0x01},
                         {32, -64, 0, 58, 0x02}});
}

Bytes sampleLinedefs() {
    return encodeLinedefs({{0, 1, 0x01, 0, 0, 0, -1},
                           {1, 2, 0x81, 11, 0, 0, -1},
                           {2, 3, 0x100, 51, 0, 0, -1},
                           {3, 0, 0x05, 77, 0, 0, -1},
                           {0, 65535, 0x20, 0, 0, 0, -1}});
}

Bytes sampleVertexes() {
    return encodeVertexes({{-128, -128}, {128, -128}, {128, 128}, {-128, 128}});
}

std::vector<std::pair<std::string, Bytes>> wadSeeds() {
    Bytes oneMap =
        WadWriter().map("E1M1", sampleThings(), sampleLinedefs(), sampleVertexes()).bytes();
    Bytes cut = oneMap;
    cut.resize(cut.size() - 20);
    WadWriter noReject;
    noReject.lump("E1M2")
        .lump("THINGS", sampleThings())
        .lump("LINEDEFS", sampleLinedefs())
        .lump("SIDEDEFS")
        .lump("VERTEXES", sampleVertexes())
        .lump("SEGS")
        .lump("SSECTORS")
        .lump("NODES")
        .lump("SECTORS")
        .lump("BLOCKMAP");
    noReject.map("E2M3", sampleThings(), sampleLinedefs(), sampleVertexes());
    return {
        {"one-map.wad", oneMap},
        {"cut-short.wad", cut},
        {"no-reject-then-map.wad", noReject.bytes()},
        {"directory-first.wad", WadWriter()
                                    .directoryFirst()
                                    .map("E3M9", sampleThings(), sampleLinedefs(), sampleVertexes())
                                    .bytes()},
        {"episode-four.wad", WadWriter().identification("IWAD").map("E4M1", {}, {}, {}).bytes()},
        {"odd-marker.wad", WadWriter().lump("EXMY").lump("THINGS", sampleThings()).bytes()},
        {"bad-offsets.wad", WadWriter()
                                .lump("E1M1")
                                .entry("THINGS", -10, 50)
                                .entry("LINEDEFS", 12, 1 << 30)
                                .entry("VERTEXES", 1 << 30, 40)
                                .bytes()},
    };
}

std::vector<std::pair<std::string, Bytes>> promptSeeds() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    const char* lines[] = {"12", "  -7abc", "65536", "", "+3", "\t256", "99999999999999999999999"};
    int n = 0;
    for (const char* line : lines) {
        std::string text(line);
        seeds.push_back({"line" + std::to_string(n++), Bytes(text.begin(), text.end())});
    }
    return seeds;
}

void writeCorpus(const std::string& dir, const std::vector<std::pair<std::string, Bytes>>& seeds) {
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : seeds) {
        writeFileBytes(dir + "/" + name, bytes);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_DIR MODERN_FON\n");
        return 1;
    }
    std::string corpus = argv[1];
    writeCorpus(corpus + "/fuzz_viewer", wadSeeds());
    writeCorpus(corpus + "/fuzz_first_map", wadSeeds());
    writeCorpus(corpus + "/fuzz_prompt_number", promptSeeds());
    Bytes font = readFileBytes(argv[2]);
    if (font.empty()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", argv[2]);
        return 1;
    }
    writeCorpus(corpus + "/fuzz_font", {{"Modern.fon", font}});
    return 0;
}
