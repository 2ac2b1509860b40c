// A titled map's name in its picture files: the SVG's <title>, the PNG's tEXt chunk Title (the
// window's title is among the window's tests).

#include "levplot_runner.h"
#include "line_map.h"
#include "tmux_session.h"

#include <gtest/gtest.h>


namespace {

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The text of each tEXt chunk of a PNG file, keyword and text as stored.
std::vector<std::string> pngTexts(const std::vector<uint8_t>& png) {
    std::vector<std::string> texts;
    for (size_t at = 8; at + 8 <= png.size();) {
        size_t length = size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 |
                        size_t{png[at + 2]} << 8 | png[at + 3];
        std::string type(png.begin() + static_cast<long>(at + 4),
                         png.begin() + static_cast<long>(at + 8));
        if (type == "tEXt" && at + 8 + length <= png.size()) {
            texts.emplace_back(png.begin() + static_cast<long>(at + 8),
                               png.begin() + static_cast<long>(at + 8 + length));
        }
        at += length + 12;
    }
    return texts;
}

TEST(MapTitleShown, TheSvgTitleAndThePngText) {
    WadWriter wad = linesWadWriter();
    wad.lump("UMAPINFO", bytesOf("MAP E1M1 { label = clear levelname = \"Caf\xc3\xa9 & <Bar>\" }"));
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), wad.bytes());
    ProgramResult result = folder.run({"--svg", "out", "--png", "out", "t.wad"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::string svg = fileText(folder.dir.file("out/E1M1.svg"));
    EXPECT_NE(svg.find("preserveAspectRatio=\"none\">\n<title>E1M1 (Caf\xc3\xa9 &amp; &lt;Bar&gt;)"
                       "</title>\n<rect"),
              std::string::npos)
        << firstLines(svg, 3);
    std::vector<std::string> texts = pngTexts(readFileBytes(folder.dir.file("out/E1M1.png")));
    const char chunk[] = "Title\0E1M1 (Caf\xe9 & <Bar>)"; // keyword, NUL, Latin-1 text
    EXPECT_EQ(texts, std::vector<std::string>{std::string(chunk, sizeof chunk - 1)});
}

// Title lumps that break off name nothing, and the map is drawn all the same.
TEST(MapTitleShown, BrokenTitleLumpsLeaveThePictureUntitled) {
    WadWriter wad = linesWadWriter();
    wad.lump("UMAPINFO", bytesOf("MAP E1M1 { levelname = \"" + std::string(10000, 'x') + "\" }"))
        .lump("ZMAPINFO", bytesOf("map E1M1 \"Open\" { next = \"E1M2\""))
        .lump("DEHACKED", bytesOf("[STRINGS]\nHUSTR_E1M1 = " + std::string(300, 'y') + "\n"));
    ExportFolder folder;
    writeFileBytes(folder.dir.file("t.wad"), wad.bytes());
    ProgramResult result = folder.run({"--svg", "out", "--png", "out", "t.wad"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "E1M1.png 1024x768 8 lines 0 things\nE1M1.svg 1024x768 8 lines 0 things\n");
    EXPECT_EQ(fileText(folder.dir.file("out/E1M1.svg")).find("<title>"), std::string::npos);
    EXPECT_TRUE(pngTexts(readFileBytes(folder.dir.file("out/E1M1.png"))).empty());
}

} // namespace
