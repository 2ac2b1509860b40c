#include "archive_wads.h"

#include "archive_kind.h"
#include "libarchive_calls.h"
#include "maps_member.h"
#include "shown_text.h"
#include "unnamed_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const LibarchiveCalls* lib = nullptr; // loaded with the first archive

// The archive is read, and each member inflated, in blocks of this size.
constexpr size_t readBlockSize = 64 * 1024;
constexpr size_t wadIdentificationSize = 4;

const char* const tooLargeForStatedSize = "larger than its stated size";
const char* const tooLargeForLimit = "larger than 2 GiB";
const char* const encryptedMember = "encrypted";

// Where one member's read ended.
enum class MemberEnd : uint8_t {
    kept,       // a WAD, appended to the list
    passedOver, // no WAD, or left out with a line
    archiveFault,
};

struct ArchiveRead {
    struct archive* reader;
    const char* path;
    ArchiveWads& result;
    std::vector<uint8_t> block = std::vector<uint8_t>(readBlockSize);
};

void closeWadStreams(ArchiveWads& archive) {
    for (ArchiveWad& wad : archive.wads) {
        std::fclose(wad.stream);
    }
    archive.wads.clear();
}

// The names as standard error shows them, through the '?' rule.
std::string shownOnErrors(const char* text) {
    return shownText(stderr, text).text();
}

std::string shownOnErrors(const std::string& text) {
    return shownOnErrors(text.c_str());
}

void endRead(ArchiveRead& read, ArchiveStatus status, const std::string& words) {
    read.result.status = status;
    read.result.message =
        status == ArchiveStatus::noWad
            ? "No WAD in " + shownOnErrors(read.path)
            : "Can't read " + shownOnErrors(read.path) + ": " + shownOnErrors(words);
}

// The library's words for its last fault, without the line end some of them carry.
std::string libraryWords(struct archive* reader) {
    const char* said = lib->errorString(reader);
    std::string words = said != nullptr ? said : "unknown fault";
    while (!words.empty() &&
           (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) {
        words.pop_back();
    }
    return words;
}

void endReadWithLibraryWords(ArchiveRead& read) {
    endRead(read, ArchiveStatus::unreadable, libraryWords(read.reader));
}

void leaveOut(ArchiveRead& read, const std::string& member, const char* why) {
    read.result.leftOut.push_back("Leaving out " + shownOnErrors(member) + " in " +
                                  shownOnErrors(read.path) + ": " + shownOnErrors(why));
}

// A regular file opened for reading without waiting at the open; -1 for anything else.
int openRegularFile(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string memberNameOf(struct archive_entry* entry) {
    const char* name = lib->pathname(entry);
    if (name == nullptr) {
        name = lib->pathnameUtf8(entry);
    }
    return name != nullptr ? name : "";
}

bool writeWhole(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The next bytes of the member into the block after `held` bytes already there; 0 at its end,
// negative for a fault, which ends the archive's read unless the library can go on past it.
ssize_t readMemberBytes(ArchiveRead& read, size_t held) {
    return lib->readData(read.reader, read.block.data() + held, read.block.size() - held);
}

// A read fault of one member: the library's words for it when only that member is lost.
MemberEnd memberFault(ArchiveRead& read, const std::string& member, ssize_t fault) {
    if (fault == ARCHIVE_FAILED) {
        leaveOut(read, member, libraryWords(read.reader).c_str());
        return MemberEnd::passedOver;
    }
    endReadWithLibraryWords(read);
    return MemberEnd::archiveFault;
}

// Fills the block with the member's first bytes, as many as tell a WAD; how many it holds.
ssize_t readFirstBytes(ArchiveRead& read) {
    size_t held = 0;
    while (held < wadIdentificationSize) {
        ssize_t got = readMemberBytes(read, held);
        if (got <= 0) {
            return got < 0 ? got : static_cast<ssize_t>(held);
        }
        held += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(held);
}

bool beginsAsWad(const uint8_t* bytes, size_t size) {
    return size >= wadIdentificationSize &&
           (std::memcmp(bytes, "IWAD", wadIdentificationSize) == 0 ||
            std::memcmp(bytes, "PWAD", wadIdentificationSize) == 0);
}

struct MemberBound {
    int64_t bytes;
    const char* passed; // the line's words when the member would pass it
};

// Copies the member, whose first `held` bytes are in the block, into fd within bound.
MemberEnd copyMember(ArchiveRead& read, const std::string& member, size_t held, int fd,
                     MemberBound bound, int64_t& length) {
    length = 0;
    for (ssize_t got = static_cast<ssize_t>(held); got != 0; got = readMemberBytes(read, 0)) {
        if (got < 0) {
            return memberFault(read, member, got);
        }
        if (length + got > bound.bytes) {
            leaveOut(read, member, bound.passed);
            return MemberEnd::passedOver;
        }
        if (!writeWhole(fd, read.block.data(), static_cast<size_t>(got))) {
            endRead(read, ArchiveStatus::unreadable, std::strerror(errno));
            return MemberEnd::archiveFault;
        }
        length += got;
    }
    return MemberEnd::kept;
}

// A stated size within the limit is the bound; a member without one has the limit.
MemberBound boundOf(struct archive_entry* entry) {
    if (lib->sizeIsSet(entry)) {
        return {lib->size(entry), tooLargeForStatedSize};
    }
    return {archiveMemberLimit, tooLargeForLimit};
}

// Keeps the member's bytes, which begin as a WAD's, in a file of their own.
MemberEnd keepWad(ArchiveRead& read, const std::string& member, size_t held, MemberBound bound) {
    int fd = openUnnamedFile();
    if (fd < 0) {
        endRead(read, ArchiveStatus::unreadable, std::strerror(errno));
        return MemberEnd::archiveFault;
    }
    int64_t length = 0;
    MemberEnd end = copyMember(read, member, held, fd, bound, length);
    FILE* stream =
        end == MemberEnd::kept && lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "rb") : nullptr;
    if (stream == nullptr) {
        int fault = errno; // the seek's or fdopen's, before the close
        close(fd);
        if (end == MemberEnd::kept) {
            endRead(read, ArchiveStatus::unreadable, std::strerror(fault));
            return MemberEnd::archiveFault;
        }
        return end;
    }
    read.result.wads.push_back({member, mapNameOfMember(member), stream, length});
    return MemberEnd::kept;
}

MemberEnd readMember(ArchiveRead& read, struct archive_entry* entry) {
    std::string member = memberNameOf(entry);
    if (lib->filetype(entry) != AE_IFREG || !hasWadSuffix(member)) {
        return MemberEnd::passedOver;
    }
    if (lib->isEncrypted(entry)) {
        leaveOut(read, member, encryptedMember);
        // Skipped here, its fault unheeded: the next header's own skip of a 7z's encrypted
        // data fails, and would end the read of every member after it.
        lib->dataSkip(read.reader);
        return MemberEnd::passedOver;
    }
    // A member stated larger than any WAD can be is left out before a byte is inflated.
    if (lib->sizeIsSet(entry) && lib->size(entry) > archiveMemberLimit) {
        leaveOut(read, member, tooLargeForLimit);
        return MemberEnd::passedOver;
    }
    ssize_t held = readFirstBytes(read);
    if (held < 0) {
        return memberFault(read, member, held);
    }
    if (!beginsAsWad(read.block.data(), static_cast<size_t>(held))) {
        return MemberEnd::passedOver; // the rest is skipped by the next header's read
    }
    return keepWad(read, member, static_cast<size_t>(held), boundOf(entry));
}

void readMembers(ArchiveRead& read) {
    for (;;) {
        struct archive_entry* entry = nullptr;
        int step = lib->nextHeader(read.reader, &entry);
        if (step == ARCHIVE_EOF) {
            break;
        }
        if (step < ARCHIVE_WARN || readMember(read, entry) == MemberEnd::archiveFault) {
            if (step < ARCHIVE_WARN) {
                endReadWithLibraryWords(read);
            }
            return;
        }
    }
    if (read.result.wads.empty()) {
        endRead(read, ArchiveStatus::noWad, {});
    } else {
        read.result.status = ArchiveStatus::opened;
    }
}

void readArchive(ArchiveRead& read, int fd, ArchiveKind kind) {
    // The seekable reader trusts the central directory, but takes no archive that has only
    // its end record; the streaming one reads that as the empty archive it is.
    switch (kind) {
    case ArchiveKind::zip:
        lib->supportZipSeekable(read.reader);
        break;
    case ArchiveKind::emptyZip:
        lib->supportZipStreamable(read.reader);
        break;
    case ArchiveKind::sevenZip:
    case ArchiveKind::none:
        lib->support7zip(read.reader);
        break;
    }
    if (lib->openFd(read.reader, fd, readBlockSize) != ARCHIVE_OK) {
        endReadWithLibraryWords(read);
        return;
    }
    readMembers(read);
}

// Member names are converted to the locale's characters, and the programs run in "C", where a
// 7z's names (UTF-16) beyond ASCII convert to nothing: the read takes UTF-8 for its own.
class Utf8Names {
  public:
    Utf8Names() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))) {
        previous_ = utf8_ != nullptr ? uselocale(utf8_) : nullptr;
    }
    ~Utf8Names() {
        if (utf8_ != nullptr) {
            uselocale(previous_);
            freelocale(utf8_);
        }
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

  private:
    locale_t utf8_;
    locale_t previous_ = nullptr;
};

} // namespace

ArchiveStatus openArchiveWads(const char* path, ArchiveWads& archive) {
    closeArchiveWads(archive);
    archive.status = ArchiveStatus::notArchive;
    archive.message.clear();
    int fd = openRegularFile(path);
    if (fd < 0) {
        return archive.status;
    }
    ArchiveKind kind = archiveKindOfFile(fd);
    if (kind == ArchiveKind::none) {
        close(fd);
        return archive.status;
    }
    std::string words;
    lib = libarchiveCalls(words);
    struct archive* reader = lib != nullptr ? lib->readNew() : nullptr;
    if (reader == nullptr) {
        close(fd);
        archive.status = ArchiveStatus::unreadable;
        archive.message = "Can't read " + shownOnErrors(path) + ": " +
                          shownOnErrors(lib != nullptr ? "out of memory" : words.c_str());
        return archive.status;
    }
    ArchiveRead read{reader, path, archive};
    {
        Utf8Names names;
        readArchive(read, fd, kind);
    }
    lib->readFree(reader);
    close(fd);
    if (archive.status != ArchiveStatus::opened) {
        closeWadStreams(archive); // the lines of members left out are still owed
    }
    return archive.status;
}

void closeArchiveWads(ArchiveWads& archive) {
    closeWadStreams(archive);
    archive.leftOut.clear();
}
