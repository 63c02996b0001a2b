// Program entry. The board and its tables come up, the initial position is
// verified, and the banner is shown.
#include "board/consistency.h"
#include "board/tables.h"
#include "driver/version.h"
#include "platform/output.h"

int main() {
  StartupTables();
  CheckPosition(0, 0, "Main(0)");
  LogPrint(1, "\nMarlix v%s\n\n", kVersion);
  return 0;
}
