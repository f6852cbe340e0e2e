#pragma once

#include <string>

// The text for a four-digit key in the current language, or the key itself when the language
// file lacks it or holds an empty value. The result stays valid until the language changes;
// copy it at once.
const char* LocalizedString(const char* key);
// The comment is the English text, written for whoever reads the call; it is never shown.
const char* LocalizedString(const char* key, const char* comment);

// Stores the language number as the player's choice; the next lookup loads its file.
void ForceLanguage(int number);
// The same for a language code ("de"), as --lang gives it; an unknown code changes nothing and
// is refused with a warning naming the codes there are.
bool ForceLanguageCode(const std::string& code);

// Empties the text cache without touching the saved choice (tests, and a language pack that
// has just been replaced).
void ClearLocalizedCache();
