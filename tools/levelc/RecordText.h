#pragma once

#include "levelformat/LevelRecord.h"

#include <string>

// One line of `levelc --dump`: the record's fields as readable text.
std::string recordToText(const LevelRecord& record);
