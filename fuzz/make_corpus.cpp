// Writes the fuzz targets' corpora with the WAD writer the tests use:
//   make_fuzz_corpus CORPUS_DIR MODERN_FON
// The files are kept in the repository; run this again only to change them.
#include "wad_writer.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// File names and contents of one target's corpus.
using Corpus = std::vector<std::pair<std::string, Bytes>>;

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

// A text map with every kind of token the TEXTMAP reader passes over, and a Hexen map.
Bytes otherFormats() {
    std::vector<HexenThingRecord> things = {{1, 0, 0, 0, 90, 1, 0x107, 0},
                                            {2, 64, 64, 0, 0, 3004, 0x604, 0}};
    std::vector<HexenLinedefRecord> lines = {{0, 1, 0x01, 243}, {1, 2, 0x04, 244}, {2, 3, 0x81, 0}};
    std::string text = "// a map\nnamespace = \"zdoom\";\n"
                       "vertex { x = -128.5; y = 0x10; } vertex { x = 128; y = 1e2; }\n"
                       "vertex { x = 0; y = -128; }\n/* block\n comment */\n"
                       "linedef { v1 = 0; v2 = 1; blocking = true; special = 243; }\n"
                       "linedef { v1 = 1; v2 = 2; twosided = true; dontdraw = false; }\n"
                       "linedef { v1 = 2; v2 = 9; }\n"
                       "sidedef { texturemiddle = \"A\\\"{};\"; sector = 0; }\n"
                       "thing { x = 1.5; y = 2; type = 3001; skill4 = true; single = true; }\n"
                       "thing { type = 9; skill1 = true; skill5 = true; }\n";
    return WadWriter()
        .textMap("E1M1", text)
        .hexenMap("E1M2", encodeHexenThings(things), encodeHexenLinedefs(lines), sampleVertexes())
        .textMap("E1M3", "thing { x = 1; y = 2;\nvertex { x = true; }")
        .bytes();
}

Corpus wadInputs() {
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
        {"other-formats.wad", otherFormats()},
        {"cut-short.wad", cut},
        {"no-reject-then-map.wad", noReject.bytes()},
        {"directory-first.wad", WadWriter()
                                    .directoryFirst()
                                    .map("E3M9", sampleThings(), sampleLinedefs(), sampleVertexes())
                                    .bytes()},
        {"episode-four.wad", WadWriter().identification("IWAD").map("E4M1", {}, {}, {}).bytes()},
        {"odd-marker.wad", WadWriter().lump("EXMY").lump("THINGS", sampleThings()).bytes()},
        {"map-numbers.wad", WadWriter()
                                .map("MAP01", sampleThings(), sampleLinedefs(), sampleVertexes())
                                .lump("GL_MAP01")
                                .map("MAP33", sampleThings(), sampleLinedefs(), sampleVertexes())
                                .bytes()},
        {"bad-offsets.wad", WadWriter()
                                .lump("E1M1")
                                .entry("THINGS", -10, 50)
                                .entry("LINEDEFS", 12, 1 << 30)
                                .entry("VERTEXES", 1 << 30, 40)
                                .bytes()},
    };
}

Corpus promptInputs() {
    Corpus inputs;
    const char* lines[] = {"12", "  -7abc", "65536", "", "+3", "\t256", "99999999999999999999999"};
    int n = 0;
    for (const char* line : lines) {
        std::string text(line);
        inputs.push_back({"line" + std::to_string(n++), Bytes(text.begin(), text.end())});
    }
    return inputs;
}

bool writeCorpus(const std::string& dir, const Corpus& inputs) {
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    for (const auto& [name, bytes] : inputs) {
        if (!writeBytes(dir + "/" + name, bytes)) {
            std::fprintf(stderr, "make_fuzz_corpus: cannot write %s/%s\n", dir.c_str(),
                         name.c_str());
            return false;
        }
    }
    return true;
}

bool copyFont(const std::string& font, const std::string& dir) {
    std::error_code failed;
    std::filesystem::create_directories(dir, failed);
    std::filesystem::copy_file(font, dir + "/Modern.fon",
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        std::fprintf(stderr, "make_fuzz_corpus: cannot copy %s: %s\n", font.c_str(),
                     failed.message().c_str());
    }
    return !failed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_corpus CORPUS_DIR MODERN_FON\n");
        return 1;
    }
    std::string corpus = argv[1];
    bool ok = writeCorpus(corpus + "/fuzz_viewer", wadInputs()) &&
              writeCorpus(corpus + "/fuzz_first_map", wadInputs()) &&
              writeCorpus(corpus + "/fuzz_prompt_number", promptInputs()) &&
              copyFont(argv[2], corpus + "/fuzz_font");
    return ok ? 0 : 1;
}
