#include <forms/trace_file.h>

#include <cstdlib>
#include <fstream>

namespace forms::testing {

TraceFile::TraceFile() { ::setenv("FORMS_TRACE", (folder_.path() / "trace").c_str(), 1); }

TraceFile::~TraceFile() { stop(); }

void TraceFile::stop() { ::unsetenv("FORMS_TRACE"); }

std::vector<std::string> TraceFile::lines() const {
    std::ifstream file(folder_.path() / "trace");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

} // namespace forms::testing
