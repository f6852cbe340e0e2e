#pragma once

// The text for a four-digit key in the current language, or the key itself when the language
// file lacks it or holds an empty value. The result stays valid until the language changes;
// copy it at once.
const char* LocalizedString(const char* key);
// The comment is the English text, written for whoever reads the call; it is never shown.
const char* LocalizedString(const char* key, const char* comment);

// Stores the language number as the player's choice; the next lookup loads its file.
void ForceLanguage(int number);

// Empties the text cache without touching the saved choice (tests, and a language pack that
// has just been replaced).
void ClearLocalizedCache();
