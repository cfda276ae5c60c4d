#pragma once

#include "tools/replay/Replay.h"

#include <iosfwd>
#include <string>

// Compiles a replay script into a replay by playing it against the real
// rules, so that a line may wait on the world ("right until x>=1200").
// Each finished line is reported to log, and every traceEvery frames the
// player's state (0: none; a "trace N" line in the script sets it too).
// A frame count given as a range ("right+jump 4..16") is searched: the
// script is played again with each count until the whole of it finishes.
// Throws std::runtime_error naming the script line and the player's state
// when a line cannot be parsed, the player dies, a condition is not met in
// time, or the script ends before the level-end flag (for a search: in the
// run that got furthest).
Replay CompileReplayScript(std::istream& script, std::ostream& log, long traceEvery = 0);
Replay CompileReplayScriptFile(const std::string& path, std::ostream& log, long traceEvery = 0);
