// Every map exported from its own lumps and in its own format, through the built viewer: maps
// without nodes, with GL nodes, in the Hexen format and as TEXTMAPs, broken ones among them.

#include "levplot_runner.h"
#include "map_forms.h"
#include "svg_document.h"
#include "viewer_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Exports the WAD as 200 by 150 PNGs and SVGs in out/.
void exportMaps(ViewerRun& run, const Bytes& wad) {
    runViewer(run, wad, "", {"--png", "out", "--svg", "out", "--size", "200x150", "t.wad"});
}

std::vector<uint8_t> picture(const ViewerRun& run, const std::string& name) {
    return readFileBytes(run.dir.file("out/" + name));
}

// The lines a map's export prints, PNG then SVG.
std::string written(const std::string& map, int lines, int things) {
    std::string counts =
        " 200x150 " + std::to_string(lines) + " lines " + std::to_string(things) + " things\n";
    return map + ".png" + counts + map + ".svg" + counts;
}

Bytes nodeless(const std::string& marker, const Bytes& things, const Bytes& lines,
               const Bytes& vertexes, WadWriter& wad) {
    wad.lump(marker).lump("THINGS", things).lump("LINEDEFS", lines).lump("SIDEDEFS");
    wad.lump("VERTEXES", vertexes).lump("SECTORS");
    return wad.bytes();
}

const int formLineCount = static_cast<int>(formLines.size());
const int formThingCount = static_cast<int>(formThings.size());

} // namespace

// The same map in the three formats gives the same pictures, file for file; so do Hexen's exit
// specials and Doom's, and Doom's numbers in a Hexen map label nothing.
TEST(MapFormats, TheSameMapInEachFormatDrawsTheSame) {
    WadWriter wad;
    wad.map("E1M1", doomFormThings(), doomFormLines(), encodeVertexes(formVertexes));
    wad.hexenMap("E1M2", hexenFormThings(), hexenFormLines(), encodeVertexes(formVertexes));
    wad.textMap("E1M3", udmfFormText("doom", false));
    wad.textMap("E1M4", udmfFormText("hexen", true));
    wad.hexenMap("E1M5", hexenFormThings(), hexenFormLines(false), encodeVertexes(formVertexes));
    wad.map("E1M6", doomFormThings(), doomFormLines(false), encodeVertexes(formVertexes));
    wad.textMap("E1M7", udmfFormText("zdoom", false));
    ViewerRun run;
    exportMaps(run, wad.bytes());
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    std::string out;
    for (const char* map : {"E1M1", "E1M2", "E1M3", "E1M4", "E1M5", "E1M6", "E1M7"}) {
        out += written(map, formLineCount, formThingCount);
    }
    EXPECT_EQ(run.result.out, out);
    struct Same {
        const char* map;
        const char* as;
    } same[] = {
        {"E1M2", "E1M1"}, {"E1M3", "E1M1"}, {"E1M4", "E1M1"}, {"E1M5", "E1M6"}, {"E1M7", "E1M6"}};
    for (const Same& s : same) {
        for (const char* kind : {".png", ".svg"}) {
            EXPECT_TRUE(picture(run, s.map + std::string(kind)) ==
                        picture(run, s.as + std::string(kind)))
                << s.map << kind << " differs from " << s.as << kind;
        }
    }
    EXPECT_FALSE(picture(run, "E1M1.png") == picture(run, "E1M6.png")) << "the labels show";
}

// Each map shows its own lines and things only: nodeless maps in a row, GL nodes after a map,
// a map that lacks its lines.
TEST(MapFormats, EachMapFromItsOwnLumpsOnly) {
    Bytes bigThings = encodeThings(std::vector<ThingRecord>(7, ThingRecord{50, 50, 0, 3001, 7}));
    std::vector<LinedefRecord> cross = {{0, 2, 0x01, 0, 0, 0, -1}, {1, 3, 0x01, 0, 0, 0, -1},
                                        {0, 1, 0x04, 0, 0, 0, -1}, {1, 2, 0x04, 0, 0, 0, -1},
                                        {2, 3, 0x04, 0, 0, 0, -1}, {3, 0, 0x04, 0, 0, 0, -1}};
    WadWriter both;
    nodeless("E1M1", onePlayer(), squareLinedefs(), squareVertexes(), both);
    Bytes twoNodeless = nodeless("E1M2", bigThings, encodeLinedefs(cross), squareVertexes(), both);
    WadWriter alone;
    Bytes firstAlone = nodeless("E1M1", onePlayer(), squareLinedefs(), squareVertexes(), alone);

    WadWriter gl;
    gl.map("MAP01", onePlayer(), squareLinedefs(), squareVertexes());
    for (const char* name : {"GL_MAP01", "GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES", "GL_PVS"}) {
        gl.lump(name, Bytes(8, 0x55));
    }
    Bytes glNodes = nodeless("MAP02", bigThings, encodeLinedefs(cross), squareVertexes(), gl);
    WadWriter lineless;
    lineless.lump("E1M1").lump("THINGS", onePlayer()).lump("VERTEXES", squareVertexes());
    lineless.map("E1M2", bigThings, encodeLinedefs(cross), squareVertexes());
    // A name ends at its first NUL: the bytes after it are padding, whatever they hold.
    WadWriter stray;
    stray.lump(std::string("MAP03\0XY", 8)).lump(std::string("THINGS\0\x7f", 8), bigThings);
    stray.lump("LINEDEFS", encodeLinedefs(cross)).lump("VERTEXES", squareVertexes());

    struct Case {
        const char* what;
        Bytes wad;
        std::string out;
    } cases[] = {
        {"two nodeless maps", twoNodeless, written("E1M1", 4, 1) + written("E1M2", 6, 7)},
        {"GL nodes", glNodes, written("MAP01", 4, 1) + written("MAP02", 6, 7)},
        {"no LINEDEFS", lineless.bytes(), written("E1M1", 0, 1) + written("E1M2", 6, 7)},
        {"bytes after a name's NUL", stray.bytes(), written("MAP03", 6, 7)},
    };
    for (const Case& c : cases) {
        ViewerRun run;
        exportMaps(run, c.wad);
        EXPECT_EQ(run.result.status, 0) << c.what << ": " << run.result.err;
        EXPECT_EQ(run.result.out, c.out) << c.what;
    }
    ViewerRun first, firstOnly;
    exportMaps(first, twoNodeless);
    exportMaps(firstOnly, firstAlone);
    EXPECT_TRUE(picture(first, "E1M1.png") == picture(firstOnly, "E1M1.png"));
    EXPECT_TRUE(picture(first, "E1M1.svg") == picture(firstOnly, "E1M1.svg"));
}

// A TEXTMAP as editors write it, real-number vertices and all; one that cannot be read is named
// with its line and left out, and the maps after it are written.
TEST(MapFormats, TextMapsReadAndFaultsNamed) {
    const std::string good = "// hand written\nnamespace = \"zdoom\";\n"
                             "/* two vertices,\n   one between units */\n"
                             "vertex { x = 0.5; y = 0; comment = \"} { = ;\"; }\n"
                             "vertex { x = 100.25; y = 75.75; zfloor = 0; }\n"
                             "sector { texturefloor = \"FLAT1\"; heightceiling = 128; }\n"
                             "linedef { v1 = 0; v2 = 1; blocking = true; arg0 = 5; }\n"
                             "linedef { v1 = 0; v2 = 7; }\n" // no vertex 7: not drawn
                             "thing { x = 50.5; y = 40; type = 3001; skill4 = true; single = true;"
                             " user_custom = \"x\"; }\n";
    const std::string broken = "namespace = \"doom\";\nthing { type = 1; }\n"
                               "vertex { x = 0; y = 0;\nthing { type = 2; }\n";
    WadWriter wad;
    wad.textMap("MAP01", good).textMap("MAP02", broken).textMap("MAP03", good);
    ViewerRun run;
    exportMaps(run, wad.bytes());
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.err, "Can't read MAP02: TEXTMAP line 3: the vertex block is not closed\n");
    EXPECT_EQ(run.result.out, written("MAP01", 2, 1) + written("MAP03", 2, 1));
    EXPECT_EQ(listFolder(run.dir.file("out")),
              (std::vector<std::string>{"MAP01.png", "MAP01.svg", "MAP03.png", "MAP03.svg"}));

    SvgDocument svg;
    ASSERT_TRUE(readSvgDocument(run.dir.file("out/MAP01.svg"), svg));
    EXPECT_EQ(numbersIn(svg.root["viewBox"]), (std::vector<double>{0, -76, 101, 76}))
        << "the whole units around the real ends";
    std::vector<std::vector<double>> paths;
    for (const SvgElement& element : svg.elements) {
        if (element.name == "path" && element.inForce.count("class") == 0) {
            paths.push_back(pathPoints(element.attributes.at("d")));
        }
    }
    EXPECT_EQ(paths, (std::vector<std::vector<double>>{{0.5, -0.0, 100.25, -75.75}}));
}

// In the map menu a text E1M1 and a Hexen E1M2 are counted from their own things, while the
// lump search prints what it always printed: for E1M1, the lumps of the map after it.
TEST(MapFormats, TheMenuCountsAHexenAndATextMapFromTheirOwnThings) {
    WadWriter wad;
    wad.textMap("E1M1", udmfFormText("doom", false));
    wad.hexenMap("E1M2", hexenFormThings(), hexenFormLines(), encodeVertexes(formVertexes));
    ViewerRun run;
    runViewer(run, wad.bytes(), "1 1\n\n1 2\n\n0\n");
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.result.err, "");
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 4u);
    auto foundNames = [](const std::string& locator) {
        std::string names;
        for (size_t at = locator.find("Found "); at != std::string::npos;
             at = locator.find("Found ", at + 1)) {
            names += locator.substr(at + 6, locator.find(',', at) - at - 6) + " ";
        }
        return names;
    };
    const std::string nine = "THINGS LINEDEFS SIDEDEFS VERTEXES SSECTORS NODES SECTORS REJECT "
                             "BLOCKMAP ";
    EXPECT_EQ(firstLines(locatorIn(passes[1])), "Searching for LevelID: E1M1...Found!\n");
    EXPECT_EQ(foundNames(locatorIn(passes[1])), nine) << "E1M2's, as the search runs on";
    EXPECT_EQ(foundNames(locatorIn(passes[2])), nine);
    EXPECT_EQ(statisticsIn(passes[1]), expectedStatistics(1, 1, 4,
                                                          {{"Player1", {1, 0, 1}},
                                                           {"Imp", {1, 0, 1}},
                                                           {"Trooper", {1, 0, 1}},
                                                           {"Shotgun", {1, 0, 1}}}));
    EXPECT_EQ(statisticsIn(passes[2]), expectedStatistics(1, 2, 4,
                                                          {{"Player1", {1, 1, 1}},
                                                           {"Imp", {1, 1, 1}},
                                                           {"Trooper", {1, 1, 1}},
                                                           {"Shotgun", {1, 1, 1}}}));
}

// A TEXTMAP that cannot be read, chosen in the menu: its message, no picture, the things before
// the fault counted, and the menu goes on.
TEST(MapFormats, TheMenuNamesABrokenTextMap) {
    WadWriter wad;
    wad.textMap("E1M1", "thing { type = 3001; skill3 = true; }\nthing { type = 1; skill1 = 1; }");
    wad.map("E1M2", onePlayer(), squareLinedefs(), squareVertexes());
    ViewerRun run;
    runViewer(run, wad.bytes(), "1 1\n\n1 2\n\n0\n");
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.err, "Can't read E1M1: TEXTMAP line 2: skill1 is not true or false\n");
    std::vector<std::string> passes = menuPasses(run.result.out);
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(statisticsIn(passes[1]), expectedStatistics(1, 1, 1, {{"Imp", {0, 1, 0}}}));
    EXPECT_EQ(statisticsIn(passes[2]), expectedStatistics(1, 2, 1, {{"Player1", {1, 1, 1}}}));
}
