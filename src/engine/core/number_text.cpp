/*
 * Turns a float or double into the shortest decimal text that reads back as the same value,
 * appended to the caller's string. appendShortest uses std::to_chars where the library offers it
 * and printShortest elsewhere; appendShortestPrinted takes the printf way regardless.
 */
#include "engine/core/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The unused second parameter picks the overload, so a float is judged after strtof: 0.1f is done
// at one digit.
double readBack(const char* text, double) {
    return std::strtod(text, nullptr);
}
float readBack(const char* text, float) {
    return std::strtof(text, nullptr);
}

template <typename T>
void printShortest(std::string& out, T value) {
    char text[40];
    // 17 significant digits always read back as the same double (9 as the same float).
    for (int precision = 1; precision <= 17; ++precision) {
        int n = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (n <= 0 || n >= static_cast<int>(sizeof text)) return;
        // A NaN never equals itself, so the test for 17 ends its loop.
        if (readBack(text, value) == value || precision == 17) {
            out.append(text, static_cast<size_t>(n));
            return;
        }
    }
}

template <typename T>
void appendValue(std::string& out, T value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.append(text, ec == std::errc() ? end : text);
#else
    printShortest(out, value);
#endif
}

}  // namespace

void appendShortest(std::string& out, double value) {
    appendValue(out, value);
}
void appendShortest(std::string& out, float value) {
    appendValue(out, value);
}
void appendShortestPrinted(std::string& out, double value) {
    printShortest(out, value);
}
void appendShortestPrinted(std::string& out, float value) {
    printShortest(out, value);
}

}  // namespace engine
