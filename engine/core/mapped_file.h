// A whole file mapped read-only into memory, so that its bytes are read in place, from any
// thread, without a system call per read. The file must not shrink while it is mapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class MappedFile {
public:
    MappedFile() = default;
    // Maps the file at path; is_open() is false when it cannot be opened or mapped.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    bool is_open() const { return open_; }
    // Every byte of the file; empty for an empty file.
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    void release();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool open_ = false;
};
