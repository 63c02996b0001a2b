// Time controls, the two clocks, the operator's reserve and the fixed search
// limits. Clock values are in hundredths of a second.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/position.h"
#include "driver/clock_text.h"
#include "driver/commands.h"
#include "driver/game_record.h"
#include "driver/globals.h"
#include "driver/interpreter.h"
#include "platform/input.h"
#include "platform/output.h"
#include "platform/problem.h"
#include "platform/time_text.h"
#include "search/limits.h"

namespace {

constexpr int kHundredthsPerMinute = 6000;

// Minutes given to the clock commands saturate well below the int range.
int MinutesToHundredths(long minutes) {
  constexpr long kMostMinutes = 100000;
  if (minutes > kMostMinutes) minutes = kMostMinutes;
  if (minutes < 0) minutes = 0;
  return static_cast<int>(minutes * kHundredthsPerMinute);
}

// A front end reports a clock that has run out as a negative time; no time left
// is 0, which the allocation and the time formats both understand. Readings
// beyond any game's clock (a number too long for the machine's integers among
// them) are held at a day, so that no move is given days.
int ClockReading(const char* text) {
  const long hundredths = std::strtol(text, nullptr, 10);
  return static_cast<int>(hundredths < 0                       ? 0
                          : hundredths > MOST_CLOCK_HUNDREDTHS ? MOST_CLOCK_HUNDREDTHS
                                                               : hundredths);
}

// A typed clock reading such as "1:30" (hours:minutes) or "45" (minutes).
int ClockArgumentText(const char* text) { return MinutesToHundredths(ReadClockText(text)); }

void LogOwnClock() { LogOnly("time remaining: %s (marlix).\n", FormatTime(static_cast<uint32_t>(own_clock))); }
void LogOpponentClock() {
  LogOnly("time remaining: %s (opponent).\n", FormatTime(static_cast<uint32_t>(opponent_clock)));
}

// A control's time in the words of the time-control messages: whole minutes as
// "%d minutes", anything else as minutes:seconds ("0:10", "2:30").
const char* ControlTimeText(int hundredths) {
  static char text[2][32];
  static int next = 0;
  char* out = text[next];
  next = 1 - next;
  if (hundredths % kHundredthsPerMinute == 0)
    std::snprintf(out, sizeof text[0], "%d minutes", hundredths / kHundredthsPerMinute);
  else
    std::snprintf(out, sizeof text[0], "%d:%02d", hundredths / kHundredthsPerMinute,
                  hundredths % kHundredthsPerMinute / 100);
  return out;
}

// The control now in force, in the words level and time use.
void ReportTimeControl() {
  if (sudden_death_mode == 1) {
    LogPrint(0, " game/%s primary time control\n", ControlTimeText(control_time));
  } else {
    LogPrint(0, "%d moves/%s primary time control\n", control_moves, ControlTimeText(control_time));
    if (sudden_death_mode == 2)
      LogPrint(0, "game/%s secondary time control\n", ControlTimeText(secondary_time));
    else LogPrint(0, "%d moves/%s secondary time control\n", secondary_moves, ControlTimeText(secondary_time));
  }
  if (clock_increment % 100 == 0) {
    if (clock_increment) LogPrint(0, "increment %d seconds.\n", clock_increment / 100);
  } else {
    LogPrint(0, "increment %.2f seconds.\n", clock_increment / 100.0);
  }
}

// The console form of "time": nmoves/ntime[/nmoves/ntime][/increment], where
// "sd" for a number of moves means sudden death.
void SetTimeControl(const char* text) {
  control_moves = secondary_moves = 60;
  control_time = secondary_time = 30 * kHundredthsPerMinute;
  clock_increment = 0;
  sudden_death_mode = 0;
  if (!std::strchr(text, '/')) {
    ReportProblem("usage:  time nmoves/ntime [nmoves/ntime] increment\n");
    return;
  }
  // The fields in order; an empty one ("40//20/60") is a part not given, which
  // keeps its default.
  char copy[ARGUMENT_SIZE];
  std::snprintf(copy, sizeof copy, "%s", text);
  const char* fields[5] = {};
  int count = 0;
  for (char* field = copy; field && count < 5; count++) {
    char* slash = std::strchr(field, '/');
    if (slash) *slash = '\0';
    fields[count] = field;
    field = slash ? slash + 1 : nullptr;
  }
  auto given = [&](int i) { return i < count && fields[i][0] != '\0'; };
  if (given(0) && !std::strcmp(fields[0], "sd")) {
    sudden_death_mode = 1;
    control_moves = 1000;
  } else if (given(0)) {
    control_moves = ClampedNumber(fields[0]);
  }
  if (given(1)) control_time = BaseTimeHundredths(fields[1]);
  secondary_moves = control_moves;
  secondary_time = control_time;
  if (count >= 4) {
    if (given(2) && !std::strcmp(fields[2], "sd")) {
      if (sudden_death_mode == 0) sudden_death_mode = 2;
      secondary_moves = 1000;
    } else if (given(2)) {
      secondary_moves = ClampedNumber(fields[2]);
    }
    if (given(3)) secondary_time = BaseTimeHundredths(fields[3]);
  }
  const int increment_field = count == 3 ? 2 : 4;
  if (given(increment_field)) clock_increment = IncrementHundredths(fields[increment_field]);
  moves_to_control = control_moves;
  own_clock = opponent_clock = control_time;
  ReportTimeControl();
}

}  // namespace

int CommandLevel(const char*) {
  char buffer[ARGUMENT_SIZE];
  NextArgument(buffer, sizeof buffer);
  const int moves = ClampedNumber(NextField(1, buffer, sizeof buffer));
  // xboard writes a base below a whole minute as minutes:seconds ("0:30") and an
  // increment to the hundredth ("0.1").
  control_time = BaseTimeHundredths(NextField(0, buffer, sizeof buffer));
  clock_increment = IncrementHundredths(NextField(0, buffer, sizeof buffer));
  control_moves = moves < 0 ? 0 : moves;
  if (control_time > 5 * kHundredthsPerMinute || clock_increment > 300) whisper_level = 0;
  if (control_moves == 0) {
    sudden_death_mode = 1;
    control_moves = 1000;
  } else {
    sudden_death_mode = 0;
    secondary_moves = control_moves;
    secondary_time = control_time;
  }
  // The clocks start the new control afresh, and so does the move count.
  moves_to_control = control_moves;
  own_clock = opponent_clock = control_time;
  ReportTimeControl();
  return COMMAND_DONE;
}

int CommandTime(const char*) {
  if (xboard_mode || ics_mode) {
    char argument[ARGUMENT_SIZE];
    NextArgument(argument, sizeof argument);
    own_clock = ClockReading(argument);
    LogOwnClock();
    return COMMAND_DONE;
  }
  if (think_active || ponder_active) return COMMAND_REFUSED;
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  if (!std::strcmp(argument, "cpu")) {
    use_elapsed_time = 0;
    LogPrint(0, "using cpu time\n");
  } else if (!std::strcmp(argument, "elapsed")) {
    use_elapsed_time = 1;
    LogPrint(0, "using elapsed time\n");
  } else {
    SetTimeControl(argument);
  }
  return COMMAND_DONE;
}

int CommandOtime(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  opponent_clock = ClockReading(argument);
  LogOpponentClock();
  return COMMAND_DONE;
}

int CommandTimeleft(const char*) {
  char buffer[ARGUMENT_SIZE];
  NextArgument(buffer, sizeof buffer);
  const int first = ClockReading(NextField(1, buffer, sizeof buffer));
  const int second = ClockReading(NextField(0, buffer, sizeof buffer));
  own_clock = side_to_move ? first : second;
  opponent_clock = side_to_move ? second : first;
  LogOwnClock();
  LogOpponentClock();
  return COMMAND_DONE;
}

int CommandClock(const char*) {
  char argument[ARGUMENT_SIZE];
  if (OptionalArgument(argument, sizeof argument) && argument[0]) {
    own_clock = ClockArgumentText(argument);
    if (OptionalArgument(argument, sizeof argument) && argument[0])
      opponent_clock = ClockArgumentText(argument);
  }
  LogPrint(0, "time remaining %s (Marlix)", FormatClock(static_cast<uint32_t>(own_clock)));
  LogPrint(0, "  %s (opponent).\n", FormatClock(static_cast<uint32_t>(opponent_clock)));
  LogPrint(0, "%d moves to next time control (Marlix)\n", moves_to_control);
  return COMMAND_DONE;
}

int CommandSettc(const char*) {
  char answer[ARGUMENT_SIZE];
  std::printf("moves to time control? ");
  std::fflush(stdout);
  ReadToken(command_source, answer, sizeof answer);
  moves_to_control = ClampedNumber(answer);
  std::printf("How much time left on Marlix's clock? ");
  std::fflush(stdout);
  ReadToken(command_source, answer, sizeof answer);
  own_clock = ClockArgumentText(answer);
  std::printf("How much time left on opponent's clock? ");
  std::fflush(stdout);
  ReadToken(command_source, answer, sizeof answer);
  opponent_clock = ClockArgumentText(answer);
  LogOwnClock();
  LogOpponentClock();
  return COMMAND_DONE;
}

int CommandOperator(const char*) {
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  operator_time = ClockArgumentText(argument);
  LogPrint(0, "reserving %s for operator's overhead\n", FormatClock(static_cast<uint32_t>(operator_time)));
  return COMMAND_DONE;
}

int CommandSearchTime(const char*) {
  // Fractions of a second are taken too ("st 0.5"), to the hundredth.
  char argument[ARGUMENT_SIZE];
  NextArgument(argument, sizeof argument);
  double seconds = std::atof(argument);
  if (!(seconds > 0)) seconds = 0;
  if (seconds > 100000) seconds = 100000;
  fixed_move_time = static_cast<int>(seconds * 100 + 0.5);
  if (fixed_move_time % 100 == 0) LogPrint(0, "search time set to %d.\n", fixed_move_time / 100);
  else LogPrint(0, "search time set to %.2f.\n", fixed_move_time / 100.0);
  return COMMAND_DONE;
}

int CommandSearchDepth(const char*) {
  // A negative depth would never end a search; it removes the limit as 0 does.
  const int depth = NumberArgument();
  fixed_depth = depth < 0 ? 0 : depth;
  LogPrint(0, "search depth set to %d.\n", fixed_depth);
  return COMMAND_DONE;
}
