#pragma once
// Timed input scripts (--script FILE): one action a line, '#' starts a comment.
//
//   <seconds> tap <Name>                press and release at the centre of the active button or
//                                       input field of that name
//   <seconds> press <x> <y>             pointer down at window pixels
//   <seconds> release                   pointer up
//   <seconds> hold left|right <seconds> hold that half of the screen
//   <seconds> key <name>                press and release a key (left, right, up, down, enter,
//                                       escape, backspace, delete, home, end, space) or type one
//                                       printable character
//   <seconds> type <text...>            type the rest of the line (spaces kept, up to a '#') into
//                                       the focused input field
//   <seconds> screenshot <file.png>     capture the frame
//   <seconds> drag <x0> <y0> <x1> <y1> <seconds>
//                                       press at (x0, y0), move in a straight line to (x1, y1)
//                                       over that many game seconds, release there
//   <seconds> quit

#include <optional>
#include <string>
#include <vector>

namespace lr {

enum class ScriptVerb { Tap, Press, Release, Hold, Key, Type, Screenshot, Quit, Drag };

struct ScriptAction {
    double time = 0;
    ScriptVerb verb = ScriptVerb::Quit;
    std::string text;    ///< element name, key name, typed text, file, or "left"/"right"
    float x = 0, y = 0;  ///< press or drag start position, or hold duration in x
    float toX = 0, toY = 0, duration = 0;  ///< drag end position and seconds
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptAction> actions;  ///< sorted by time (stable)
    std::string error;                  ///< "line N: ..." when refused
    bool Ok() const { return error.empty(); }
};

/// The script actions, one a line, as --help lists them.
std::string ScriptActionsHelp();

/// What a script's values must fit: press positions lie inside the window, times and durations
/// are finite seconds up to `maxSeconds`.
struct ScriptLimits {
    float width = 8192;
    float height = 8192;
    double maxSeconds = 1e7;  ///< about four months of game time
};

/// Parses a whole script. A malformed line refuses the whole script with its line number: an
/// unknown action, wrong arguments, a number that is not finite or lies outside its limits, or a
/// control byte (NUL and the like; tabs and a CR before the newline are fine).
ScriptParseResult ParseScript(const std::string& text, const ScriptLimits& limits = {});

/// Reads a time or duration: finite seconds in 0..limits.maxSeconds. For every action's numbers.
bool ReadScriptSeconds(const std::string& word, const ScriptLimits& limits, double& out);
/// Reads a window coordinate: a finite number of pixels in 0..extent.
bool ReadScriptCoordinate(const std::string& word, float extent, float& out);

}  // namespace lr
