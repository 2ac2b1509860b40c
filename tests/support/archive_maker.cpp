#include "archive_maker.h"

#include "run_program.h"

#include <filesystem>

namespace {

// Offsets of the fields a test rewrites, from the start of each header.
constexpr size_t localMethod = 8;
constexpr size_t localCompressedSize = 18;
constexpr size_t localStatedSize = 22;
constexpr size_t localNameLength = 26;
constexpr size_t localExtraLength = 28;
constexpr size_t localHeaderSize = 30;
constexpr size_t centralMethod = 10;
constexpr size_t centralStatedSize = 24;

uint32_t le16(const Bytes& bytes, size_t at) {
    return static_cast<uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

uint32_t le32(const Bytes& bytes, size_t at) {
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

void putLE(Bytes& bytes, size_t at, uint32_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
    }
}

size_t find(const Bytes& bytes, const char* signature) {
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (std::equal(signature, signature + 4, bytes.begin() + static_cast<ptrdiff_t>(at))) {
            return at;
        }
    }
    return bytes.size();
}

} // namespace

void ArchiveFolder::put(const std::string& member, const Bytes& bytes) const {
    std::filesystem::path target = files.file(member);
    std::filesystem::create_directories(target.parent_path());
    writeFileBytes(target, bytes);
}

void ArchiveFolder::putText(const std::string& member, const std::string& text) const {
    put(member, Bytes(text.begin(), text.end()));
}

bool ArchiveFolder::run(const std::string& tool, const std::vector<std::string>& args) {
    std::string program = findTool(tool);
    if (program.empty()) {
        error = tool + " is not installed";
        return false;
    }
    RunOptions options;
    options.workingDirectory = files.path();
    options.closedInput = true;
    options.timeoutSeconds = 60;
    options.env["LC_ALL"] = "C.UTF-8"; // names beyond ASCII stored as they are
    ProgramResult result = runProgram(program, args, options);
    error = result.out + result.err;
    return result.status == 0;
}

bool ArchiveFolder::zip(const std::string& archive, const std::vector<std::string>& members,
                        const std::vector<std::string>& options) {
    std::vector<std::string> args = {"-q", "-X"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(archive);
    args.insert(args.end(), members.begin(), members.end());
    return run("zip", args);
}

bool ArchiveFolder::sevenZip(const std::string& archive, const std::vector<std::string>& members,
                             const std::vector<std::string>& options) {
    std::vector<std::string> args = {"a", "-bd", "-bso0"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(archive);
    args.insert(args.end(), members.begin(), members.end());
    return run("7z", args);
}

std::string missingArchiveTools() {
    std::string missing;
    for (const char* tool : {"zip", "7z"}) {
        if (findTool(tool).empty()) {
            missing += std::string(missing.empty() ? "" : ", ") + tool + " (Debian's " +
                       (tool[0] == 'z' ? "zip" : "p7zip-full") + ")";
        }
    }
    return missing.empty() ? missing : "not installed: " + missing;
}

ZipMemberFields firstZipMember(const Bytes& zip) {
    ZipMemberFields fields{};
    fields.localHeader = find(zip, "PK\x03\x04");
    fields.centralEntry = find(zip, "PK\x01\x02");
    fields.dataStart = fields.localHeader + localHeaderSize +
                       le16(zip, fields.localHeader + localNameLength) +
                       le16(zip, fields.localHeader + localExtraLength);
    fields.dataSize = le32(zip, fields.localHeader + localCompressedSize);
    return fields;
}

void setFirstMemberMethod(Bytes& zip, uint16_t method) {
    ZipMemberFields fields = firstZipMember(zip);
    putLE(zip, fields.localHeader + localMethod, method, 2);
    putLE(zip, fields.centralEntry + centralMethod, method, 2);
}

void setFirstMemberStatedSize(Bytes& zip, uint32_t size) {
    ZipMemberFields fields = firstZipMember(zip);
    putLE(zip, fields.localHeader + localStatedSize, size, 4);
    putLE(zip, fields.centralEntry + centralStatedSize, size, 4);
}

Bytes variedWad(size_t size) {
    Bytes lump(size);
    uint32_t state = 1;
    for (uint8_t& byte : lump) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>('a' + (state >> 16) % 16);
    }
    return WadWriter().map("MAP01", {}, {}, {}).lump("DATA", lump).bytes();
}

bool zipAndChange(ArchiveFolder& folder, const std::string& archive, const std::string& member,
                  const Bytes& bytes, const std::function<void(Bytes&)>& change) {
    folder.put(member, bytes);
    if (!folder.zip(archive, {member})) {
        return false;
    }
    Bytes zip = readFileBytes(folder.path() + "/" + archive);
    change(zip);
    writeFileBytes(folder.path() + "/" + archive, zip);
    return true;
}

void flipMiddleByte(Bytes& zip) {
    ZipMemberFields fields = firstZipMember(zip);
    zip.at(fields.dataStart + fields.dataSize / 2) ^= 0x5A;
}
