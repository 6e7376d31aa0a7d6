// The date and time stamps of Tools > Insert Time/Date, each made from one reading of the clock
// so that no stamp mixes two moments. English month names and a 0-11 hour, whatever the locale.
#pragma once

#include "core/ClockReading.h"
#include "core/EditBuffer.h"

#include <string>

namespace core {

// "May 01, 2000": the day keeps its leading zero.
std::string LongDateStamp(const ClockReading &clock);
// "9:40 PM"; noon and midnight read 0:mm PM and 0:mm AM.
std::string ShortTimeStamp(const ClockReading &clock);
// Formats 1 to 5 of the submenu; "" for any other number.
std::string TimeDateStamp(int format, const ClockReading &clock);
// Replaces the selection by stamp n (or inserts it at the caret). nullptr (no active document)
// does nothing.
void InsertTimeDate(int format, EditBuffer *activeDocument, const ClockReading &clock);

} // namespace core
