// The glue commands on whole EPD files (handlers of the command table).
#pragma once

bool EpdNormalise();    // epdpfdn in out
bool EpdRepair();       // epdpfdr in out
bool EpdPurge();        // epdpfop opcode in out
bool EpdFolvexFix();    // epdbfix in out
bool EpdEnumerate();    // epdenum depth in out
bool EpdAnalyse();      // epdpfga in out
bool EpdLocateCooks();  // epdpflc file
bool EpdScore();        // epdscor file
