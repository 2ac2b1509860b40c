#pragma once
// The input module reading bytes the test gives, from memory (a memory file) or from a
// descriptor of the test's own (a pipe, a pseudo-terminal); standard input again afterwards.

#include <string>

class MemoryInput {
  public:
    explicit MemoryInput(const std::string& bytes);
    ~MemoryInput();
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;
    // More bytes after those given, as a file that grows.
    void append(const std::string& bytes);

  private:
    int fd_ = -1;
};

// Reads fd until the object goes; the descriptor stays the caller's.
class DescriptorInput {
  public:
    explicit DescriptorInput(int fd);
    ~DescriptorInput();
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;
};
