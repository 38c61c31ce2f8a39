/*
 * Turns the text of an input script into a list of timed actions, or into one error that names the
 * offending line. ParseScript works line by line: it checks the raw bytes, cuts the comment,
 * splits the rest into words, reads the time and then the arguments the verb asks for. The number
 * readers hold each value against the limits the caller passes, and the first line that fails
 * drops the actions gathered so far. Accepted actions leave sorted by time, which the player
 * relies on as it walks them with a single index.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace lr {

namespace {

bool ToNumber(const std::string& s, double& out) {
    // strtod consumes nothing of an empty string and returns 0, which the end test below would
    // take for a valid number.
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole word must be consumed, so "1e3" gives 1000 but "1.5s" fails at the "s". strtod
    // also accepts "inf" and "nan" and overflows to infinity, hence the finite test.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The first byte below space (but tab, or a CR ending the line) or DEL, as its column; 0 if none.
size_t ControlByteColumn(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Where plain char is signed, the bytes of UTF-8 text from 0x80 up would be negative and
        // count as below 0x20 without this cast.
        auto c = static_cast<unsigned char>(line[i]);
        bool endingCr = c == '\r' && i + 1 == line.size();
        if ((c < 0x20 && c != '\t' && !endingCr) || c == 0x7f) return i + 1;
    }
    return 0;
}

// Must list the same names as KeyFromName in the player, since a name known only here would be
// typed as text instead of pressed. A single character has to be visible ASCII; the space bar
// needs its name because words are split at blanks.
bool IsKeyName(const std::string& k) {
    static const char* names[] = {"left",      "right",  "up",   "down", "enter", "escape",
                                  "backspace", "delete", "home", "end",  "space"};
    for (const char* n : names)
        if (k == n) return true;
    return k.size() == 1 && k[0] > 32 && k[0] < 127;
}

// A limit as the error messages show it ("720", "1e+07").
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

/// What follows the verb on `line`: everything after the blank run behind the verb, trailing
/// blanks kept (they can be part of typed text).
std::string RestAfterVerb(const std::string& line) {
    // Each pass skips blanks and then one word: for "2 type  hi  there" the first passes "2", the
    // second "type", and the rest starts at "hi". Working on the line itself keeps the two blanks
    // inside the text, which the word list has lost.
    size_t at = 0;
    for (int word = 0; word < 2; ++word) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    std::string rest = line.substr(at);
    // getline leaves the CR of a CRLF line ending in place, and it would otherwise be typed with
    // the text.
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    return rest;
}

}  // namespace

std::string ScriptActionsHelp() {
    return "script actions (--script FILE, one a line, times in game seconds, '#' comments):\n"
           "  <seconds> tap <Name>             (a button or an input field)\n"
           "  <seconds> press <x> <y>\n"
           "  <seconds> release\n"
           "  <seconds> hold left|right <duration>\n"
           "  <seconds> drag <x0> <y0> <x1> <y1> <duration>\n"
           "  <seconds> key <name>\n"
           "  <seconds> type <text...>         (the rest of the line, into the focused field)\n"
           "  <seconds> screenshot <file.png>\n"
           "  <seconds> quit\n";
}

bool ReadScriptSeconds(const std::string& word, const ScriptLimits& limits, double& out) {
    double v = 0;
    if (!ToNumber(word, v) || v < 0 || v > limits.maxSeconds) return false;
    out = v;
    return true;
}

bool ReadScriptCoordinate(const std::string& word, float extent, float& out) {
    double v = 0;
    if (!ToNumber(word, v) || v < 0 || v > static_cast<double>(extent)) return false;
    out = static_cast<float>(v);
    return true;
}

ScriptParseResult ParseScript(const std::string& text, const ScriptLimits& limits) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Reads `lineNo` by reference, so the message names the line being parsed. Clearing the
    // actions keeps a caller from running half a script.
    auto refuse = [&](const std::string& why) {
        result.actions.clear();
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        return result;
    };
    const std::string limitsText = "up to " + Number(limits.maxSeconds) + " s";
    const std::string window = Number(limits.width) + " x 0.." + Number(limits.height);
    while (std::getline(in, raw)) {
        ++lineNo;
        // Runs before the comment is cut, so a control byte inside a comment refuses the script as
        // well. It also keeps NUL away from ToNumber, where strtod would stop at it and accept the
        // digits before it as a whole word.
        if (size_t column = ControlByteColumn(raw)) {
            char why[80];
            std::snprintf(why, sizeof why, "control byte 0x%02x at column %zu",
                          static_cast<unsigned char>(raw[column - 1]), column);
            return refuse(why);
        }
        // The cut applies to every verb, so typed text and file names cannot contain '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment-only lines are skipped but already counted, so error messages match
        // the file's own line numbers.
        if (w.empty()) continue;
        ScriptAction a;
        a.line = lineNo;
        if (!ReadScriptSeconds(w[0], limits, a.time))
            return refuse("time must be seconds >= 0 " + limitsText + ", got '" + w[0] + "'");
        if (w.size() < 2) return refuse("missing action after the time");
        const std::string& verb = w[1];
        size_t args = w.size() - 2;
        if (verb == "tap") {
            if (args != 1) return refuse("tap needs one element name");
            a.verb = ScriptVerb::Tap;
            a.text = w[2];
        } else if (verb == "press") {
            // The count is tested first, so w[2] and w[3] are read only when they exist; the other
            // verbs follow the same order.
            if (args != 2 || !ReadScriptCoordinate(w[2], limits.width, a.x) ||
                !ReadScriptCoordinate(w[3], limits.height, a.y)) {
                return refuse("press needs x y inside 0.." + window);
            }
            a.verb = ScriptVerb::Press;
        } else if (verb == "release") {
            if (args != 0) return refuse("release takes no arguments");
            a.verb = ScriptVerb::Release;
        } else if (verb == "hold") {
            double d = 0;
            if (args != 2 || (w[2] != "left" && w[2] != "right") ||
                !ReadScriptSeconds(w[3], limits, d))
                return refuse("hold needs left|right and a duration in seconds " + limitsText);
            a.verb = ScriptVerb::Hold;
            a.text = w[2];
            a.x = static_cast<float>(d);
        } else if (verb == "drag") {
            double duration = 0;
            bool ok = args == 5 && ReadScriptCoordinate(w[2], limits.width, a.x) &&
                      ReadScriptCoordinate(w[3], limits.height, a.y) &&
                      ReadScriptCoordinate(w[4], limits.width, a.toX) &&
                      ReadScriptCoordinate(w[5], limits.height, a.toY) &&
                      ReadScriptSeconds(w[6], limits, duration);
            if (!ok) {
                return refuse("drag needs x0 y0 x1 y1 inside 0.." + window +
                              " and a duration in seconds " + limitsText);
            }
            a.verb = ScriptVerb::Drag;
            a.duration = static_cast<float>(duration);
        } else if (verb == "key") {
            if (args != 1 || !IsKeyName(w[2]))
                return refuse("key needs a key name or one character");
            a.verb = ScriptVerb::Key;
            a.text = w[2];
        } else if (verb == "type") {
            if (args == 0) return refuse("type needs the text to type");
            a.verb = ScriptVerb::Type;
            a.text = RestAfterVerb(raw);
            // A tab separates words on the line but is no character a text field takes.
            std::replace(a.text.begin(), a.text.end(), '\t', ' ');
        } else if (verb == "screenshot") {
            if (args != 1) return refuse("screenshot needs one file name");
            a.verb = ScriptVerb::Screenshot;
            a.text = w[2];
        } else if (verb == "quit") {
            if (args != 0) return refuse("quit takes no arguments");
            a.verb = ScriptVerb::Quit;
        } else {
            return refuse("unknown action '" + verb + "'");
        }
        result.actions.push_back(std::move(a));
    }
    // Lines may stand in any order in the file. The sort has to be stable so that a press and a
    // release written for the same second keep their written order.
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return result;
}

}  // namespace lr
