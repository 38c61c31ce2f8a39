#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace lr {

namespace {

bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool IsKeyName(const std::string& k) {
    static const char* names[] = {"left",      "right",  "up",   "down", "enter", "escape",
                                  "backspace", "delete", "home", "end",  "space"};
    for (const char* n : names)
        if (k == n) return true;
    return k.size() == 1 && k[0] > 32 && k[0] < 127;
}

}  // namespace

std::string ScriptActionsHelp() {
    return "script actions (--script FILE, one a line, times in game seconds, '#' comments):\n"
           "  <seconds> tap <ButtonName>\n"
           "  <seconds> press <x> <y>\n"
           "  <seconds> release\n"
           "  <seconds> hold left|right <duration>\n"
           "  <seconds> drag <x0> <y0> <x1> <y1> <duration>\n"
           "  <seconds> key <name>\n"
           "  <seconds> screenshot <file.png>\n"
           "  <seconds> quit\n";
}

ScriptParseResult ParseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto refuse = [&](const std::string& why) {
        result.actions.clear();
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptAction a;
        a.line = lineNo;
        if (!ToNumber(w[0], a.time) || a.time < 0)
            return refuse("time must be seconds >= 0, got '" + w[0] + "'");
        if (w.size() < 2) return refuse("missing action after the time");
        const std::string& verb = w[1];
        size_t args = w.size() - 2;
        if (verb == "tap") {
            if (args != 1) return refuse("tap needs one button name");
            a.verb = ScriptVerb::Tap;
            a.text = w[2];
        } else if (verb == "press") {
            double x = 0, y = 0;
            if (args != 2 || !ToNumber(w[2], x) || !ToNumber(w[3], y))
                return refuse("press needs x and y");
            a.verb = ScriptVerb::Press;
            a.x = static_cast<float>(x);
            a.y = static_cast<float>(y);
        } else if (verb == "release") {
            if (args != 0) return refuse("release takes no arguments");
            a.verb = ScriptVerb::Release;
        } else if (verb == "hold") {
            double d = 0;
            if (args != 2 || (w[2] != "left" && w[2] != "right") || !ToNumber(w[3], d) || d < 0)
                return refuse("hold needs left|right and a duration in seconds");
            a.verb = ScriptVerb::Hold;
            a.text = w[2];
            a.x = static_cast<float>(d);
        } else if (verb == "drag") {
            double v[5] = {};
            bool ok = args == 5;
            for (size_t i = 0; ok && i < 5; ++i) ok = ToNumber(w[2 + i], v[i]);
            if (!ok || v[4] < 0) return refuse("drag needs x0 y0 x1 y1 and a duration in seconds");
            a.verb = ScriptVerb::Drag;
            a.x = static_cast<float>(v[0]);
            a.y = static_cast<float>(v[1]);
            a.toX = static_cast<float>(v[2]);
            a.toY = static_cast<float>(v[3]);
            a.duration = static_cast<float>(v[4]);
        } else if (verb == "key") {
            if (args != 1 || !IsKeyName(w[2]))
                return refuse("key needs a key name or one character");
            a.verb = ScriptVerb::Key;
            a.text = w[2];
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
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return result;
}

}  // namespace lr
