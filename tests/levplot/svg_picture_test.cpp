// The SVG writer fed directly: its layout (groups of runs, relative ends) and its numbers, which
// must read as "%.9g" writes them, since the pictures must render as they did with stdio.
#include "svg_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr uint8_t grey = 7, brownIndex = 6, whiteIndex = 15, cyanIndex = 3;

// Everything the writer puts between its opening and closing lines, written for a window of
// 0..1000 on both axes at 1000 by 1000 pixels.
template <typename Draw> std::string drawnBody(Draw draw) {
    FILE* out = std::tmpfile();
    if (out == nullptr) {
        return "no temporary file";
    }
    SvgPicture picture;
    MapWindow window;
    window.left = 0;
    window.top = 1000;
    window.right = 1000;
    window.bottom = 0;
    beginSvgPicture(picture, out, 1000, 1000, window);
    VectorSink sink = svgPictureSink(picture);
    draw(sink);
    endSvgPicture(picture);
    std::string text(static_cast<size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    size_t got = std::fread(text.data(), 1, text.size(), out);
    std::fclose(out);
    text.resize(got);
    const std::string open = "stroke-linecap=\"square\">\n";
    size_t start = text.find(open);
    const std::string close = "</g>\n</svg>\n";
    if (start == std::string::npos || text.size() < close.size() ||
        text.compare(text.size() - close.size(), close.size(), close) != 0) {
        return "malformed: " + text;
    }
    start += open.size();
    return text.substr(start, text.size() - close.size() - start);
}

std::string printed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value + 0.0);
    return text;
}

// Consecutive elements of one kind and colour share a group; each is still an element of its own,
// in the order drawn. Whole ends take the shorter of the absolute and relative forms.
TEST(SvgPicture, RunsShareAGroupAndEndsTakeTheShorterForm) {
    std::string body = drawnBody([](const VectorSink& s) {
        s.line(s.context, grey, 10, 20, 10, 300);        // along y: v
        s.line(s.context, grey, 1000, -5, 990, -5);      // along x: h
        s.line(s.context, grey, 2000, 3000, 2001, 3002); // relative is shorter
        s.line(s.context, grey, 9000, 9000, 0, 0);       // absolute is shorter
        s.line(s.context, brownIndex, 5, 5, 5, 5);       // a new colour, a new group
        double strokes[] = {1.5, 2, 3.25, -4};
        s.text(s.context, whiteIndex, strokes, 1);
        s.point(s.context, cyanIndex, 7, -3);
        s.point(s.context, cyanIndex, 0, 0);
        s.line(s.context, grey, -1, -1, -2, -2);
    });
    EXPECT_EQ(body, "<g stroke=\"#aaaaaa\">\n"
                    "<path d=\"M10-20v-280\"/>\n"
                    "<path d=\"M1000 5h-10\"/>\n"
                    "<path d=\"M2000-3000l1-2\"/>\n"
                    "<path d=\"M9000-9000L0 0\"/>\n"
                    "</g>\n"
                    "<g stroke=\"#aa5500\">\n"
                    "<path d=\"M5-5L5-5\"/>\n"
                    "</g>\n"
                    "<g class=\"label\" stroke=\"#ffffff\">\n"
                    "<path d=\"M1.5-2L3.25 4\"/>\n"
                    "</g>\n"
                    "<g class=\"thing\" fill=\"#00aaaa\" stroke=\"#00aaaa\">\n"
                    "<path d=\"M6.5 2.5h1v1h-1z\"/>\n"
                    "<path d=\"M-0.5-0.5h1v1h-1z\"/>\n"
                    "</g>\n"
                    "<g stroke=\"#aaaaaa\">\n"
                    "<path d=\"M-1 1L-2 2\"/>\n"
                    "</g>\n");
}

// A pass over whole-unit records hands its lines over as integers: the same text as the same
// ends given as doubles, in every form an end takes and at the edges of the records' range.
TEST(SvgPicture, WholeLinesReadAsTheSameLinesGivenAsDoubles) {
    struct Ends {
        int x0, y0, x1, y1;
    };
    const Ends cases[] = {{10, 20, 10, 300},
                          {1000, -5, 990, -5},
                          {2000, 3000, 2001, 3002},
                          {9000, 9000, 0, 0},
                          {5, 5, 5, 5},
                          {0, 0, -1, 1},
                          {0, -32768, 0, 32767},
                          {-32768, -32768, 32767, 32767},
                          {32767, -32768, -32768, 32767}};
    auto both = [&cases](bool whole) {
        return drawnBody([&cases, whole](const VectorSink& s) {
            uint8_t colour = grey;
            for (const Ends& e : cases) {
                if (whole) {
                    s.wholeLine(s.context, colour, e.x0, e.y0, e.x1, e.y1);
                } else {
                    s.line(s.context, colour, e.x0, e.y0, e.x1, e.y1);
                }
                colour = colour == grey ? brownIndex : grey;
            }
        });
    };
    std::string doubles = both(false);
    EXPECT_NE(doubles.find("<path d=\"M-32768 32768L32767-32767\"/>"), std::string::npos)
        << doubles;
    EXPECT_EQ(both(true), doubles);
}

// Every number as "%.9g" gives it: whole and half values by the integer path, up to the digits
// where "%.9g" turns to rounding or exponents; reals by the general path; no negative zero.
TEST(SvgPicture, NumbersReadAsNineSignificantDigits) {
    const double values[] = {0.0,         -0.0,         1.0,         -1.0,         0.5,
                             -0.5,        1055.5,       -3264.5,     32767.5,      -32768.5,
                             99999999.5,  100000000.5,  123456789.0, 999999999.0,  1e9,
                             -1234567891, 4.166666666,  1.0 / 3,     -392.8680351, 1e-7,
                             2.5e-300,    1e300,        0.1,         -0.25,        65535.0625};
    for (double value : values) {
        // A label's stroke keeps every end absolute, so each number stands as written.
        std::string body = drawnBody([value](const VectorSink& s) {
            double stroke[] = {value, 1, 1, -value};
            s.text(s.context, whiteIndex, stroke, 1);
        });
        std::string expected = "<g class=\"label\" stroke=\"#ffffff\">\n<path d=\"M" +
                               printed(value) + "-1L1" + (value + 0.0 < 0 ? "" : " ") +
                               printed(value) + "\"/>\n</g>\n";
        EXPECT_EQ(body, expected) << printed(value);
    }
}

} // namespace
