// Program entry: everything happens in the driver.
#include "driver/startup.h"

int main(int argc, char** argv) { ProgramEntry(argc, argv); }
