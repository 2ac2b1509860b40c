#include "map_export.h"

#include "export_options.h"
#include "file_maps.h"
#include "lump_locator.h"
#include "map_drawing.h"
#include "map_markers.h"
#include "map_source.h"
#include "map_title_cache.h"
#include "map_titles.h"
#include "png_picture.h"
#include "replacement_file.h"
#include "screen.h"
#include "shown_text.h"
#include "svg_picture.h"
#include "viewer_state.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class PictureKind { png, svg };
constexpr int pictureKindCount = 2;
constexpr mode_t newFolderMode = 0777; // less the umask, as for any folder a program creates

int slot(PictureKind kind) {
    return static_cast<int>(kind);
}

struct PictureFolder {
    const char* path = nullptr; // as given; nullptr when this kind is not written
    int descriptor = -1;
};

PictureFolder folders[pictureKindCount];
ExportOptions options;
SvgPicture picture; // the SVG being written, with its text buffer

const char* extension(PictureKind kind) {
    return kind == PictureKind::png ? ".png" : ".svg";
}

// Opens the folder, creating it (one level) when it does not exist yet.
bool openFolder(PictureFolder& folder) {
    if (mkdir(folder.path, newFolderMode) != 0 && errno != EEXIST) {
        return false;
    }
    folder.descriptor = open(folder.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder.descriptor >= 0;
}

void closeFolders() {
    for (PictureFolder& folder : folders) {
        if (folder.descriptor >= 0) {
            close(folder.descriptor);
        }
        folder = PictureFolder{};
    }
}

bool openFolders() {
    folders[slot(PictureKind::png)].path = options.pngFolder;
    folders[slot(PictureKind::svg)].path = options.svgFolder;
    for (PictureFolder& folder : folders) {
        if (folder.path != nullptr && !openFolder(folder)) {
            int fault = errno; // before the shown text's own calls
            std::fprintf(stderr, "Can't write to %s: %s\n", shownText(stderr, folder.path).text(),
                         std::strerror(fault));
            return false;
        }
    }
    return true;
}

// Draws the located map into the off-screen picture, its vectors into svg when given, titled
// (UTF-8); a picture without pixels when no PNG is wanted.
void drawPicture(FILE* svg, bool pixels, const char* title) {
    mapPictureBox = mapBoundingBox();
    (pixels ? openOffscreenPicture : openVectorPicture)(options.width, options.height);
    VectorSink sink{};
    if (svg != nullptr) {
        beginSvgPicture(picture, svg, options.width, options.height, mapWindow(mapPictureBox),
                        title);
        sink = svgPictureSink(picture);
        setVectorSink(&sink);
    }
    drawMapPicture();
    setVectorSink(nullptr);
    if (svg != nullptr) {
        endSvgPicture(picture);
    }
}

void reportWritten(const std::string& fileName) {
    std::printf("%s %dx%d %ld lines %ld things\n", fileName.c_str(), options.width, options.height,
                static_cast<long>(shownLineCount()), static_cast<long>(shownThingCount()));
    std::fflush(stdout);
}

bool reportWriteFailure(PictureKind kind, const std::string& fileName, int error) {
    std::fprintf(stderr, "Can't write %s/%s: %s\n", shownText(stderr, folders[slot(kind)].path).text(),
                 fileName.c_str(), std::strerror(error));
    return false;
}

// Puts the file in place and prints its line; false, reported, when it could not be written.
bool finishPicture(PictureKind kind, ReplacementFile& file, const std::string& name, bool drawn) {
    if (!drawn) {
        int error = errno != 0 ? errno : EIO;
        discardReplacement(file);
        return reportWriteFailure(kind, name, error);
    }
    if (!finishReplacement(file)) {
        return reportWriteFailure(kind, name, file.error);
    }
    reportWritten(name);
    return true;
}

// One map in every kind asked for: the SVG written while the picture is drawn, the PNG from the
// pixels that drawing left. False after a file could not be written; nothing of it is left.
bool exportMap(const MapName& map, const MapTitle& title) {
    ReplacementFile files[pictureKindCount];
    std::string names[pictureKindCount];
    for (PictureKind kind : {PictureKind::png, PictureKind::svg}) {
        int k = slot(kind);
        names[k] = std::string(map.text) + extension(kind);
        if (folders[k].path != nullptr &&
            !startReplacement(files[k], folders[k].descriptor, names[k].c_str())) {
            discardReplacement(files[slot(PictureKind::png)]);
            return reportWriteFailure(kind, names[k], files[k].error);
        }
    }
    ReplacementFile& png = files[slot(PictureKind::png)];
    ReplacementFile& svg = files[slot(PictureKind::svg)];
    // A map the file names carries its name; one it does not is a picture as before.
    char named[2 * mapTitleLimit] = {};
    if (title.text[0] != '\0') {
        pictureNameOf(map.text, title.text, named, sizeof named);
    }
    char utf8[4 * sizeof named];
    titleAsUtf8(named, utf8, sizeof utf8);
    drawPicture(svg.stream, png.stream != nullptr, utf8);
    errno = 0;
    char latin1[sizeof named];
    titleAsLatin1(named, latin1, sizeof latin1);
    bool ok =
        png.stream == nullptr || finishPicture(PictureKind::png, png, names[slot(PictureKind::png)],
                                               writePngPicture(png.stream, latin1));
    if (!ok) {
        discardReplacement(svg);
        return false;
    }
    return svg.stream == nullptr ||
           finishPicture(PictureKind::svg, svg, names[slot(PictureKind::svg)], true);
}

// Every map the file holds, in directory order; stops at the first file it cannot write.
int exportMaps(const std::vector<MapName>& maps) {
    std::vector<MapTitle> titles = titlesOfFileMaps(maps);
    int status = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        // Each map from its own lumps alone, in its own format, read from its WAD at the marker
        // the listing found: no walk from the directory's start per map.
        MapLumps map;
        selectViewerWad(maps[i].member);
        MapLoad load = findSelectedMapAt(maps[i].markerIndex, map)
                           ? loadShownMap(ownMapSource(map), LumpReport::quiet)
                           : MapLoad::noVertexes;
        if (load != MapLoad::loaded) {
            if (load == MapLoad::noVertexes) {
                std::fprintf(stderr, "Can't read the vertexes of %s\n", maps[i].text);
            }
            freeShownMap();
            status = 1;
            continue;
        }
        bool written = exportMap(maps[i], titles[i]);
        freeShownMap();
        if (!written) {
            return 1;
        }
    }
    return status;
}

int exportWad() {
    if (!readViewerHeaders()) {
        std::fprintf(stderr, "%s is not a WAD file\n", shownText(stderr, options.wadPath).text());
        return 1;
    }
    std::vector<MapName> maps = listFileMapMarkers();
    if (maps.empty()) {
        std::fprintf(stderr, "%s holds no map\n", shownText(stderr, options.wadPath).text());
        return 1;
    }
    // Without its writer a PNG would be a file left unwritten: nothing is started.
    if (options.pngFolder != nullptr && !loadPngPicture()) {
        return 1;
    }
    if (!openFolders()) {
        return 1;
    }
    return exportMaps(maps);
}

} // namespace

int runMapExport(const ExportOptions& given) {
    options = given;
    if (!openViewerWad(options.wadPath)) {
        return 1;
    }
    int status = exportWad();
    closeFolders();
    closeViewerWad();
    return status;
}
