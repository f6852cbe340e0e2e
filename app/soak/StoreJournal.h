#pragma once

#include <string>

// What reached the store's file, for the crash trials: after every flush that wrote something,
// one line with the whole committed store ("key=value" by key, tab-separated, values as SQL
// literals), read back through a connection of its own. A line is written with one call, so a
// kill leaves at most an unfinished last line, which readers ignore.
namespace StoreJournal {

// The committed contents of the store file at `path`, in the journal's line format.
std::string committedState(const std::string& path);
// Appends a line for every flush from now on.
void follow(const std::string& journalPath);
// Integrity check of the store file: "ok", or what SQLite reports.
std::string integrity(const std::string& path);

} // namespace StoreJournal
