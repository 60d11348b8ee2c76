// Crafted outside input shared by the bad-input regression cases.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

/// depth arrays nested in one another: "[[[...]]]".
inline std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

/// A file of size NUL bytes that takes no disk space (a sparse file).
inline void MakeSparseFile(const std::string& path, std::uintmax_t size) {
    std::filesystem::remove(path);
    { std::ofstream create(path); }
    std::filesystem::resize_file(path, size);
}

}  // namespace testsupport
