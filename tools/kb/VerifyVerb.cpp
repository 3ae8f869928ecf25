// corvanth-kb verify FOLDER: every table, memo and index in the folder (the files whose
// extension is DBF, DBT or NTX in any case), each judged by its content. A memo file is checked
// with its table; an index with the table of its base name and the extension DBF, when there
// is one. Reads only: each file is opened only to be read, so read-only files are checked too.
// Each finding is a line of its own: "damaged" for what no repair mends, "unreadable" for a
// file that cannot be opened (in use, not ours to read), "unfinished" for bytes past a table's
// counted records, "out of step" for an index that the program rebuilds when it next opens it.
// Status 0 only when every file is sound; a folder without tables is status 1.
#include "Verb.h"

#include "table/Paths.h"
#include "table/Verify.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace corvanth::kb {

namespace {

using namespace corvanth::table;

std::string extension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return ext;
}

} // namespace

int verify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!oneFolder(args, "verify", err))
        return 2;
    const std::filesystem::path folder = args[0];
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = extension(entry.path());
        if (entry.is_regular_file() && (ext == ".DBF" || ext == ".DBT" || ext == ".NTX"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    std::vector<Problem> problems;
    bool tables = false;
    std::set<std::string> memoFiles; // checked with their tables
    std::vector<std::filesystem::path> unknown;
    std::vector<std::pair<std::filesystem::path, Problem>> unreadable;
    for (const auto& file : files) {
        const std::string path = file.string();
        std::vector<Problem> opening;
        switch (identifyFile(path, *defaultFileIO(), &opening)) {
        case FileKind::Table: {
            tables = true;
            auto found = verifyTable(path);
            if (found.empty())
                out << "ok      " << path << " (table)\n";
            problems.insert(problems.end(), found.begin(), found.end());
            const std::string memo = findMemoPath(*defaultFileIO(), path);
            if (!memo.empty() && !sameNameIgnoringCase(memo, path))
                memoFiles.insert(memo);
            break;
        }
        case FileKind::Index: {
            std::string table = defaultFileIO()->findCaseInsensitive(folder.string(),
                                                                     file.stem().string() + ".DBF");
            if (!table.empty())
                table = (folder / table).string();
            if (!table.empty() && identifyFile(table) != FileKind::Table)
                table.clear();
            auto found = verifyIndex(path, table);
            if (found.empty())
                out << "ok      " << path << " (index" << (table.empty() ? "" : " of " + table)
                    << ")\n";
            problems.insert(problems.end(), found.begin(), found.end());
            break;
        }
        case FileKind::Unknown:
            unknown.push_back(file);
            break;
        case FileKind::Unreadable:
            unreadable.emplace_back(file, opening.at(0));
            break;
        }
    }
    // A memo file that cannot be opened is reported by the check of its table.
    for (const auto& [file, problem] : unreadable)
        if (!memoFiles.count(file.string()))
            problems.push_back(problem);
    for (const auto& file : unknown) {
        if (memoFiles.count(file.string()))
            out << "ok      " << file.string() << " (memo)\n";
        else
            problems.push_back(
                {file.string(), 0,
                 "it is neither a table, nor the memo file of a table here, nor an index"});
    }
    for (const Problem& p : problems) {
        switch (p.kind) {
        case Problem::Kind::Damaged:
            err << "damaged ";
            break;
        case Problem::Kind::InterruptedCommit:
            err << "interrupted ";
            break;
        case Problem::Kind::UnfinishedAppend:
            err << "unfinished ";
            break;
        case Problem::Kind::OutOfStep:
            err << "out of step ";
            break;
        case Problem::Kind::Unreadable:
            err << "unreadable ";
            break;
        }
        err << p.text() << "\n";
    }
    if (!tables) {
        err << "corvanth-kb: " << args[0] << " holds no tables\n";
        return 1;
    }
    return problems.empty() ? 0 : 1;
}

} // namespace corvanth::kb
