#pragma once

#include <string>

// Puts value in place of the first "%s" or "%d" of a localized pattern. The patterns come from
// language files, so they are never handed to printf.
std::string fillIn(const std::string& pattern, const std::string& value);
std::string fillIn(const std::string& pattern, int value);
