#pragma once

#include <string>

namespace engine {

// The shortest decimal text that reads back (strtod / strtof) as exactly the same value.
void appendShortest(std::string& out, double value);
void appendShortest(std::string& out, float value);

// The same digits found through printf, for standard libraries without a floating-point
// std::to_chars (the browser toolchain's). The layout may differ from to_chars ("0.0001"
// rather than "1e-04"); the value read back does not.
void appendShortestPrinted(std::string& out, double value);
void appendShortestPrinted(std::string& out, float value);

}  // namespace engine
