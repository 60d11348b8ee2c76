// Crafted outside input shared by the bad-input regression cases.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

/// depth arrays nested in one another: "[[[...]]]".
inline std::string NestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

/// depth objects nested in one another: {"a":{"a":...1...}}.
inline std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

/// A file of size NUL bytes that takes no disk space (a sparse file).
inline void MakeSparseFile(const std::string& path, std::uintmax_t size) {
    std::filesystem::remove(path);
    { std::ofstream create(path); }
    std::filesystem::resize_file(path, size);
}

}  // namespace testsupport
