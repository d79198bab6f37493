#pragma once
// Appending little-endian numbers, as the resource formats store them.

#include <cstdint>
#include <string>

namespace lectern {

inline void Put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Pads to the next multiple of four bytes.
inline void Pad4(std::string& s) {
    while (s.size() % 4)
        s += '\0';
}

} // namespace lectern
