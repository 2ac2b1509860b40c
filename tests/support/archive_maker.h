#pragma once
// Archives made for the tests by Debian's zip and 7z, from files laid out in a folder, and the
// few header fields of a zip a test rewrites to damage one.

#include "temp_dir.h"
#include "wad_writer.h"

#include <functional>
#include <string>
#include <vector>

// A folder the members are laid out in, under their names in the archive.
class ArchiveFolder {
  public:
    // Writes a member (its folders made as needed).
    void put(const std::string& member, const Bytes& bytes) const;
    void put(const std::string& member, const WadWriter& wad) const { put(member, wad.bytes()); }
    void putText(const std::string& member, const std::string& text) const;
    // Runs the tool in the folder on the members, in their order. False when the tool is
    // missing or fails, with its words in error.
    bool zip(const std::string& archive, const std::vector<std::string>& members,
             const std::vector<std::string>& options = {});
    bool sevenZip(const std::string& archive, const std::vector<std::string>& members,
                  const std::vector<std::string>& options = {});
    std::string error;
    std::string path() const { return files.path(); }

  private:
    TempDir files;
    bool run(const std::string& tool, const std::vector<std::string>& args);
};

// Missing tools, named for GTEST_SKIP; empty when both are installed.
std::string missingArchiveTools();

// Fields of a zip's first member: offsets into the archive's bytes.
struct ZipMemberFields {
    size_t localHeader;  // "PK\3\4"
    size_t centralEntry; // "PK\1\2"
    size_t dataStart;    // its compressed bytes
    uint32_t dataSize;   // their count
};
ZipMemberFields firstZipMember(const Bytes& zip);
// Rewrites the first member's compression method, or its stated size, in both of its headers.
void setFirstMemberMethod(Bytes& zip, uint16_t method);
void setFirstMemberStatedSize(Bytes& zip, uint32_t size);

// A WAD of varied bytes that deflate keeps in several blocks, so one flipped byte in the middle
// of its compressed data lies far from where its first bytes come from.
Bytes variedWad(size_t size);
// Zips one member into archive, then lets change rewrite the archive's bytes.
bool zipAndChange(ArchiveFolder& folder, const std::string& archive, const std::string& member,
                  const Bytes& bytes, const std::function<void(Bytes&)>& change);
// Flips a byte in the middle of the first member's compressed data.
void flipMiddleByte(Bytes& zip);
