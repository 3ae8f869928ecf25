// Table engine: companion file names.
#include "Paths.h"

#include <cctype>
#include <strings.h>

namespace corvanth::table {

namespace {

// Gives the position of the last dot, or the length of the name when there is none, so that a
// substr from here is the extension with its dot or "". A dot at position 0 does not count: ".dbf"
// has no extension, while "a.b.dbf" gives 3.
std::string::size_type extensionStart(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

std::string withExtension(const std::string& path, const std::string& ext) {
    const std::string name = fileNameOf(path);
    return joinPath(folderOf(path), name.substr(0, extensionStart(name)) + ext);
}

} // namespace

// The slash stays on the folder, so folder and file name put together give the path again.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string newMemoPath(const std::string& tablePath) {
    const std::string name = fileNameOf(tablePath);
    const std::string ext = name.substr(extensionStart(name));
    bool lower = false;
    // The last character of the extension decides: "x.Dbf" gets ".dbt", "x.DB3" gets ".DBT" since
    // a digit is not lower case. Without an extension, one lower-case letter anywhere in the name
    // is enough.
    if (ext.size() > 1) {
        lower = std::islower(static_cast<unsigned char>(ext.back())) != 0;
    } else {
        for (char c : name)
            lower = lower || std::islower(static_cast<unsigned char>(c));
    }
    return withExtension(tablePath, lower ? ".dbt" : ".DBT");
}

std::string findMemoPath(FileIO& io, const std::string& tablePath) {
    const std::string wanted = fileNameOf(newMemoPath(tablePath));
    std::string found = io.findCaseInsensitive(folderOf(tablePath), wanted);
    return found.empty() ? std::string() : joinPath(folderOf(tablePath), found);
}

bool memoIsTable(const std::string& tablePath) {
    return sameNameIgnoringCase(fileNameOf(newMemoPath(tablePath)), fileNameOf(tablePath));
}

std::string findIndexPath(FileIO& io, const std::string& tablePath, const std::string& baseName,
                          std::string& wanted) {
    std::string folder = folderOf(tablePath);
    std::string name = baseName;
    // A slash in the base name replaces the table's folder altogether; the two are not joined.
    if (baseName.find('/') != std::string::npos) {
        folder = folderOf(baseName);
        name = fileNameOf(baseName);
    }
    const std::string ext = name.substr(extensionStart(name));
    // Another extension is kept as part of the name: "a.b" becomes "a.b.NTX".
    if (!sameNameIgnoringCase(ext, ".ntx"))
        name += ".NTX";
    // Set before the search, so the caller has the name when nothing is found too.
    wanted = joinPath(folder, name);
    std::string found = io.findCaseInsensitive(folder, name);
    return found.empty() ? std::string() : joinPath(folder, found);
}

} // namespace corvanth::table
