#include "archive_launch.h"

#include "extracted_names.h"
#include "first_map.h"
#include "game_choice.h"
#include "game_process.h"
#include "launch_command.h"
#include "private_folder.h"
#include "shown_text.h"
#include "wad_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/sendfile.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t ownerReadWrite = 0600;
constexpr int cannotRun = 1;

// Where the first map lies among the archive's WADs.
struct ArchiveMap {
    FirstMarkers markers;
    size_t wadIndex = 0;
    bool inIwad = false;
};

// The WAD's stream stays the archive's: the WadFile is only borrowed for the walk.
bool findMarkersIn(ArchiveWad& wad, FirstMarkers& markers, bool& isIwad) {
    WadFile file;
    attachWadStream(file, wad.stream);
    if (!readWadHeader(file)) {
        return false;
    }
    markers = findFirstMarkers(file);
    isIwad = file.isIwad;
    return true;
}

// The first ExMy marker over the WADs in order, else the first MAPxx: as in one WAD.
ArchiveMap findArchiveMap(ArchiveWads& archive) {
    ArchiveMap numbered;
    for (size_t i = 0; i < archive.wads.size(); ++i) {
        ArchiveMap here{{}, i, false};
        if (!findMarkersIn(archive.wads[i], here.markers, here.inIwad)) {
            continue;
        }
        if (here.markers.foundEpisode) {
            return here;
        }
        if (here.markers.foundNumbered && !numbered.markers.foundNumbered) {
            numbered = here;
        }
    }
    return numbered;
}

// The kernel copies the bytes from file to file: no buffer of the launcher holds them.
bool copyWad(const ArchiveWad& wad, int target) {
    for (off_t at = 0; at < wad.length;) {
        ssize_t sent =
            sendfile(target, fileno(wad.stream), &at, static_cast<size_t>(wad.length - at));
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            errno = sent == 0 ? EIO : errno;
            return false;
        }
    }
    return true;
}

bool writeWad(const ArchiveWad& wad, const std::string& path) {
    int target =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerReadWrite);
    bool written = target >= 0 && copyWad(wad, target);
    int error = errno;
    if (target >= 0 && close(target) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::fprintf(stderr, "Can't write %s: %s\n", shownText(stderr, path.c_str()).text(),
                     std::strerror(error));
    }
    return written;
}

bool writeWads(const ArchiveWads& archive, const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!writeWad(archive.wads[i], paths[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> wadPaths(const ArchiveWads& archive, const std::string& folder) {
    std::vector<std::string> members;
    for (const ArchiveWad& wad : archive.wads) {
        members.push_back(wad.memberName);
    }
    std::vector<std::string> paths;
    for (const std::string& name : extractedNames(members)) {
        paths.push_back(folder + "/" + name);
    }
    return paths;
}

// Writes the WADs and runs the game on them; the command as built obeys the length rule first.
int16_t runOnWrittenWads(ArchiveWads& archive, const ArchiveMap& map, const std::string& folder) {
    std::vector<std::string> paths = wadPaths(archive, folder);
    char commandLine[launchCommandSize];
    buildLaunchCommand(commandLine, paths);
    if (std::strlen(commandLine) > longestLaunchCommand) {
        return -1; // as for a long name: nothing runs, nothing is said
    }
    if (!writeWads(archive, paths)) {
        return cannotRun;
    }
    return runCommandLine(commandLine, paths, map.inIwad ? paths[map.wadIndex].c_str() : nullptr);
}

int16_t launchOnMap(const char* path, ArchiveWads& archive, const char* skillOption) {
    ArchiveMap map = findArchiveMap(archive);
    if (!takeFirstMap(map.markers)) {
        std::printf("Cant find any map in this file! (%s)\n", shownText(stdout, path).text());
        return cannotRun;
    }
    if (skillOption != nullptr) {
        applySkillOption(skillOption);
    }
    gameProgram = chooseGame(firstMap, gameSearchFolders(std::getenv("PATH")));
    std::string folder = makePrivateFolder();
    if (folder.empty()) {
        int fault = errno; // before the shown text's own calls
        std::fprintf(stderr, "Can't make a folder for the WADs of %s: %s\n",
                     shownText(stderr, path).text(), std::strerror(fault));
        return cannotRun;
    }
    int16_t status = runOnWrittenWads(archive, map, folder);
    removePrivateFolder();
    return status;
}

} // namespace

int launchArchive(const char* path, ArchiveWads& archive, const char* skillOption) {
    for (const std::string& line : archive.leftOut) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    int16_t status = cannotRun;
    if (archive.status == ArchiveStatus::opened) {
        status = launchOnMap(path, archive, skillOption);
    } else {
        std::fprintf(stderr, "%s\n", archive.message.c_str());
    }
    closeArchiveWads(archive);
    // -1, nothing started, ends as 255.
    return static_cast<uint8_t>(status);
}
