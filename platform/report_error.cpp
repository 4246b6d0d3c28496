// Reporting the layer's errors on stderr, one line each, and keeping the
// latest for the program's own message boxes.

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/layer_internal.h"

namespace {

// Enough for the reasons behind one failure; older reports are dropped.
constexpr std::size_t kKeptReports = 8;

std::deque<std::string>& KeptReports()
{
    static std::deque<std::string> reports;
    return reports;
}

}  // namespace

void ReportError(const char* origin, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string what(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(what.data(), what.size() + 1, format, arguments);
    va_end(arguments);

    const std::string line = std::string(origin) + ": " + what;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::deque<std::string>& reports = KeptReports();
    reports.push_back(line);
    if (reports.size() > kKeptReports) reports.pop_front();
}

std::string AfxTakeReportedErrors()
{
    std::string text;
    for (const std::string& line : KeptReports()) text += (text.empty() ? "" : "\n") + line;
    KeptReports().clear();
    return text;
}
