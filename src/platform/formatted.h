// printf formatting into a string of whatever length the text needs.
#pragma once

#include <cstdarg>
#include <string>

std::string FormattedText(const char* format, va_list args);
