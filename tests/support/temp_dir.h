#pragma once
// A fresh folder per test, removed with everything in it when the test ends.

#include <cstdint>
#include <string>
#include <vector>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of a file inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

std::vector<uint8_t> readFileBytes(const std::string& path);
// The file's lines without their line ends; none for a missing file.
std::vector<std::string> readFileLines(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<std::string> listFolder(const std::string& path);
