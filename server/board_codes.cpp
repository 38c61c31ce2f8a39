/*
 * Turns PRIVATE:PUBLIC texts into checked code pairs, one at a time or from the board lines of a
 * settings file, and compares secrets. The file reader trims each line and hands the part after
 * the equals sign to the single-pair parser, so both ways in keep the same rules. Error texts name
 * the broken rule or the file and line, but not the codes.
 */
#include "board_codes.h"

#include <fstream>

namespace lr::leaderboard {

namespace {

bool IsCode(std::string_view code) {
    if (code.empty() || code.size() > 128) return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<BoardCodes> ParseBoardCodes(std::string_view text, std::string& error) {
    // Splits at the first colon; a second one stays in the public half, where IsCode rejects it:
    // "a:b:c" gives "a" and "b:c".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        error = "a board is PRIVATE:PUBLIC (two codes joined by a colon)";
        return std::nullopt;
    }
    BoardCodes codes{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
    if (!IsCode(codes.privateCode) || !IsCode(codes.publicCode)) {
        error = "board codes are 1 to 128 letters, digits, '-' or '_'";
        return std::nullopt;
    }
    if (codes.privateCode == codes.publicCode) {
        error = "a board's private and public codes must differ";
        return std::nullopt;
    }
    return codes;
}

bool ReadBoardsFile(const std::string& path, std::vector<BoardCodes>& boards, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos || Trim(text.substr(0, equals)) != "board") continue;
        std::string why;
        auto codes = ParseBoardCodes(Trim(text.substr(equals + 1)), why);
        if (!codes) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        // Pairs are appended, so those read before a malformed line stay in `boards` when the
        // function returns false.
        boards.push_back(std::move(*codes));
    }
    return true;
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Runs over the whole of `a` whatever the lengths, so the time tells nothing about `b`.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    // Each byte pair is ORed in with no early exit. The starting 1 for unequal lengths is what
    // tells "abc" from "abcd", whose first three bytes all match.
    for (size_t i = 0; i < a.size(); ++i) {
        const char other = i < b.size() ? b[i] : 0;
        difference |= static_cast<unsigned char>(a[i] ^ other);
    }
    return difference == 0;
}

}  // namespace lr::leaderboard
