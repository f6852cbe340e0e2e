/*
 * Supplies the expected side of the language tests: lookup keys with their English texts, one row
 * for each of eight languages, and a reader for the pack's files. The texts and rows are fixed
 * data, so a test can hold the generated files against something that was not read from them. The
 * reader finds the pack through TOLVANE_ASSET_DIR and reports trouble as a test failure, while the
 * calling test keeps running with an empty string.
 */
#include "tests/tools/lang/LangExpectations.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace lang_expect {

// Built on the first call and kept until the program ends, so callers may hold the reference and
// iterate over it.
const std::map<std::string, std::string>& englishTexts() {
    // Keys must be unique: a repeated key in this list would be dropped silently and the first
    // text kept.
    static const std::map<std::string, std::string> texts = {
        {"0101", "Loading ..."},
        {"0102", "Cancel"},
        {"0103", "HELP"},
        {"0104", "OPTIONS"},
        {"0105", "QUIT"},
        {"0106", "Do you really want to quit now?"},
        {"0107", "By using this app, you agree to Marrowind's Terms of Use and Privacy Policy."},
        {"0108", "Accept"},
        {"0110", "Do you want to revive Tolvane?"},
        {"0111", "Give up"},
        {"0112", "Revive Tolvane x1"},
        {"0113", "Spend %s coins"},
        {"0114", "Sponsored"},
        {"0117", "Watch a video from our sponsors"},
        {"0118", "Revive Tolvane x3"},
        {"0120", "Skip a level"},
        {"0121", "You can skip a level, if you cannot pass it"},
        {"0122", "Play level %d"},
        {"0134", "+%d Coins!"},
        {"0135", "%d Coins"},
        {"0138", "OK"},
        {"0140", "Daily Login Rewards"},
        {"0141", "Day %d"},
        {"0201", "Level Selection"},
        {"0202", "Level %d"},
        {"0205", "PAUSED"},
        {"0206", "Continue"},
        {"0207", "Level Completed!"},
        {"0208", "Game Over"},
        {"0301", "Audio OFF"},
        {"0302", "Audio ON"},
        {"0303", "Music OFF"},
        {"0304", "Music ON"},
        {"0305", "More Games"},
        {"0307", "Invite"},
        {"0308", "Policy"},
        {"0309", ""}, // the privacy-policy address: its own check below
        {"0310", "Terms"},
        {"0311", ""}, // the terms-of-use address
        {"0312", ""}, // the credits: two lines
        {"0313", "English"},
        {"0501", "Avoid the enemies, navigate the obstacles and get to the exit."},
        {"0502", "Find the treasure chest to get bonus coins and an extra star!"},
        {"0503", "Complete the level quickly to get another star."},
        {"0504", "Use platforms to move between levels."},
        {"0505", "There are different kinds of platforms. Be ready for them!"},
        {"0506", "Avoid enemies or jump on their heads to make them disappear. Watch out for "
                 "Wyssa. She cannot be defeated!"},
        {"0507", "Pomfo, Balance, Dulvo and Korrel are throwing objects in your direction. Avoid "
                 "them or use the Viking Elm."},
        {"0508", "Keep an eye out for the objects falling from above..."},
        {"0509", "...and rising from below!"},
        {"0510", "Find all the bonuses: shoes to jump higher, trendy trousers to run faster, stars "
                 "to become temporarily immortal."},
        {"0511", "Collect as many coins as possible to buy additional lives."},
        {"0512", "Don\u2019t forget to eat the fries! When you lose a life, you can restart where "
                 "you pick up the fries instead of at the beginning of the level."},
        {"0520", "Keys: the Left and Right arrows run, Space jumps, Escape pauses."},
    };
    return texts;
}

// The numbers have gaps, so a language's number is not its index here: Russian is number 7 at
// index 5. The header's extern declaration gives this const array external linkage; without it the
// name would be local to this file.
const LanguageCase kLanguages[8] = {
    {0, "en", "English"},         {2, "fr", "Fran\u00e7ais"},
    {3, "it", "Italiano"},        {4, "de", "Deutsch"},
    {5, "es", "Espa\u00f1ol"},    {7, "ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
    {11, "pt", "Portugu\u00eas"}, {12, "ar", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629"},
};

// ADD_FAILURE is used because the fatal ASSERT macros do not compile in a function that returns a
// value.
std::string readPackFile(const std::string& name) {
    const char* dir = std::getenv("TOLVANE_ASSET_DIR");
    if (!dir) {
        ADD_FAILURE() << "TOLVANE_ASSET_DIR is not set";
        return {};
    }
    // Binary mode keeps the bytes as stored, with no line-end translation.
    std::ifstream in(std::filesystem::path(dir) / name, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << name << " is missing from the pack";
        return {};
    }
    std::ostringstream s;
    // An empty file also yields an empty string, but without a failure.
    s << in.rdbuf();
    return s.str();
}

} // namespace lang_expect
