/*
 * Looks up the game's languages in one fixed table, by number or by text code.
 */
#include "services/Language.h"

namespace {

constexpr Language kLanguages[] = {
    {0, "en", "Localized_en"},  {2, "fr", "Localized_fr"},  {3, "it", "Localized_it"},
    {4, "de", "Localized_de"},  {5, "es", "Localized_es"},  {7, "ru", "Localized_ru"},
    {11, "pt", "Localized_pt"}, {12, "ar", "Localized_ar"},
};

} // namespace

const Language& Languages::forNumber(int number) {
    for (const Language& language : kLanguages) {
        if (language.number == number) {
            return language;
        }
    }
    // The fallback is the first row, so English must stay at the head of the table.
    return kLanguages[0];
}

const Language* Languages::forCode(const std::string& code) {
    // Without a separator the whole code is compared; the match is case-sensitive.
    const std::string base = code.substr(0, code.find_first_of("_-."));
    for (const Language& language : kLanguages) {
        if (base == language.code) {
            return &language;
        }
    }
    return nullptr;
}
