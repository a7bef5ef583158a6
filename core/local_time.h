// The wall-clock time, for names of files that must not overwrite earlier ones.
#pragma once

#include "core/text.h"

namespace drill {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Now, in the computer's time zone.
LocalTime localTimeNow();

// "YYYYMMDD-HHMMSS". Example: {2026, 12, 3, 9, 5, 7} gives "20261203-090507".
Text timeStamp(const LocalTime& time);

}  // namespace drill
