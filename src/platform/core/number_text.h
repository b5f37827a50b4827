#pragma once
// Numbers in log lines and content messages: the shortest decimal that reads back as the same
// float ("0", "0.5", "-1", "1e+30"), so a designer sees the value the file gave.
#include <charconv>
#include <string>

namespace engine {

inline std::string shortNumber(float value) {
    if (value == 0) return "0";  // no "-0"
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A vector's or quaternion's components in order, "(1, 0.5, -2)" (a quaternion reads
// "(x, y, z, w)").
template <class V>
std::string shortNumbers(const V& v) {
    std::string out = "(";
    for (int i = 0; i < static_cast<int>(V::length()); ++i) {
        if (i) out += ", ";
        out += shortNumber(v[i]);
    }
    return out + ")";
}

}  // namespace engine
