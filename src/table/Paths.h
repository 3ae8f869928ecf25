// Table engine: the names of a table's companion files. The memo file is the table's base name
// with the extension DBT, found without regard to case; an index is found by its base name
// beside the table, also without regard to case.
#pragma once

#include "FileIO.h"

#include <string>

namespace corvanth::table {

std::string folderOf(const std::string& path); // "" for a bare name
std::string fileNameOf(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

// The memo file name a new table at `tablePath` gets: the extension DBT in the case of the
// table's own extension.
std::string newMemoPath(const std::string& tablePath);

// The existing memo file of the table, or empty.
std::string findMemoPath(FileIO& io, const std::string& tablePath);

// True when the table's memo file would be the table itself (a table named X.DBT).
bool memoIsTable(const std::string& tablePath);

// The existing index file `baseName` (with or without its extension NTX) beside the table, or
// empty; `wanted` gets the name looked for, for messages.
std::string findIndexPath(FileIO& io, const std::string& tablePath, const std::string& baseName,
                          std::string& wanted);

} // namespace corvanth::table
