// Freedoom's WADs exported whole: a file per map, Doom II numbering included, and each picture
// the very frame buffer the viewer draws of that map at the same size.

#include "in_process_viewer.h"
#include "levplot_runner.h"
#include "png_file.h"
#include "svg_document.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string freedoom1 = "/usr/share/games/doom/freedoom1.wad";
const std::string freedoom2 = "/usr/share/games/doom/freedoom2.wad";

ProgramResult exportWad(const TempDir& dir, const std::vector<std::string>& args) {
    copyLabelFont(dir.path());
    RunOptions options = viewerOptions(dir.path(), "");
    options.timeoutSeconds = 120;
    return runViewerProgram(args, options);
}

std::vector<std::string> mapFiles(const std::string& prefix, int first, int last,
                                  const std::string& extension) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d%s", prefix.c_str(), i, extension.c_str());
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(FreedoomExport, EveryMapOfFreedoom1AsTheViewerDrawsIt) {
    if (!std::filesystem::exists(freedoom1)) {
        GTEST_SKIP() << freedoom1 << " is not installed (package freedoom)";
    }
    ASSERT_TRUE(prepareInProcessViewer());
    TempDir dir;
    ProgramResult result =
        exportWad(dir, {"--png", "png", "--svg", "svg", "--size", "640x480", freedoom1});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(firstLines(result.out, 2), "E1M1.png 640x480 812 lines 238 things\n"
                                         "E1M1.svg 640x480 812 lines 238 things\n");
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 72);

    std::vector<std::string> pngs, svgs;
    for (int episode = 1; episode <= 4; ++episode) {
        for (int mission = 1; mission <= 9; ++mission) {
            std::string name = "E" + std::to_string(episode) + "M" + std::to_string(mission);
            pngs.push_back(name + ".png");
            svgs.push_back(name + ".svg");
        }
    }
    EXPECT_EQ(listFolder(dir.file("png")), pngs);
    EXPECT_EQ(listFolder(dir.file("svg")), svgs);
    // The viewer's own pictures, as drawShownMap leaves them in the off-screen buffer.
    InProcessWad viewerWad(readFileBytes(freedoom1));
    ASSERT_TRUE(viewerWad.indexed());
    for (int episode = 1; episode <= 3; ++episode) {
        for (int mission = 1; mission <= 9; ++mission) {
            size_t k = static_cast<size_t>((episode - 1) * 9 + mission - 1);
            FrameBuffer exported;
            ASSERT_TRUE(readFramePng(dir.file("png/" + pngs[k]), exported)) << pngs[k];
            viewerWad.paint(static_cast<int16_t>(episode), static_cast<int16_t>(mission));
            const FrameBuffer& viewer = frameBuffer();
            EXPECT_EQ(exported.width, viewer.width);
            EXPECT_EQ(exported.height, viewer.height);
            EXPECT_TRUE(exported.pixels == viewer.pixels) << pngs[k] << " differs";
        }
    }
    for (const std::string& svg : svgs) {
        SvgDocument document;
        EXPECT_TRUE(readSvgDocument(dir.file("svg/" + svg), document)) << svg;
        EXPECT_GT(document.elements.size(), 100u) << svg;
    }
}

TEST(FreedoomExport, Freedoom2GivesItsThirtyTwoMaps) {
    if (!std::filesystem::exists(freedoom2)) {
        GTEST_SKIP() << freedoom2 << " is not installed (package freedoom)";
    }
    TempDir dir;
    ProgramResult result = exportWad(dir, {"--png", "out", freedoom2});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(listFolder(dir.file("out")), mapFiles("MAP", 1, 32, ".png"));
    FrameBuffer map01;
    ASSERT_TRUE(readFramePng(dir.file("out/MAP01.png"), map01));
    EXPECT_EQ(map01.width, 1024);
    EXPECT_EQ(map01.height, 768);
}
