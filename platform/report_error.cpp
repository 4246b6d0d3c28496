// Reporting the layer's errors on stderr, one line each.

#include <cstdarg>
#include <cstdio>

#include "platform/layer_internal.h"

void ReportError(const char* origin, const char* format, ...)
{
    std::fprintf(stderr, "%s: ", origin);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
