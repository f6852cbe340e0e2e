#pragma once

#include <string>
#include <string_view>

// A translated pattern with one number in it ("Day %d", "+%d Coins!"). The pattern comes from
// a language file, so it is never handed to printf: the first "%d" takes the number, "%%" is a
// percent sign, and any other conversion is left as it is written.
std::string formatWithNumber(std::string_view pattern, int value);
