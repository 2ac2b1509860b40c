#include "memory_input.h"

#include "standard_input.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MemoryInput::MemoryInput(const std::string& bytes) {
    fd_ = memfd_create("input", MFD_CLOEXEC);
    EXPECT_GE(fd_, 0);
    append(bytes);
    EXPECT_EQ(lseek(fd_, 0, SEEK_SET), 0);
    useInputDescriptor(fd_);
}

MemoryInput::~MemoryInput() {
    useInputDescriptor(STDIN_FILENO);
    close(fd_);
}

void MemoryInput::append(const std::string& bytes) {
    struct stat st {};
    EXPECT_EQ(fstat(fd_, &st), 0);
    EXPECT_EQ(pwrite(fd_, bytes.data(), bytes.size(), st.st_size),
              static_cast<ssize_t>(bytes.size()));
}

DescriptorInput::DescriptorInput(int fd) {
    useInputDescriptor(fd);
}

DescriptorInput::~DescriptorInput() {
    useInputDescriptor(STDIN_FILENO);
}
