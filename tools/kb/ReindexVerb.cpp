// corvanth-kb reindex FOLDER: builds the three index files of a knowledge base anew from their
// tables, as start-up does for one that is missing, damaged or out of step. Only the index files
// are written; a table that cannot be opened leaves its index as it was and gives status 1.
#include "Verb.h"

#include "app/layouts/TableLayouts.h"
#include "table/Paths.h"
#include "table/Table.h"

#include <filesystem>

namespace corvanth::kb {

int reindex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    using namespace corvanth::table;
    if (!oneFolder(args, "reindex", err))
        return 2;
    std::vector<TableError> errors;
    setErrorHook([&](const TableError& e) {
        errors.push_back(e);
        return ErrorAnswer::Ignore;
    });
    int status = 0;
    for (const app::IndexLayout& index : app::indexLayouts()) {
        errors.clear();
        const std::string tableName(app::layout(index.table).fileName);
        const std::string tablePath = joinPath(args[0], tableName);
        // An index file whose name differs in case is written where it lies.
        std::string indexName =
            defaultFileIO()->findCaseInsensitive(args[0], std::string(index.fileName));
        if (indexName.empty())
            indexName = index.fileName;
        const std::string indexPath = joinPath(args[0], indexName);
        if (auto t = Table::open(tablePath); t && errors.empty()) {
            t->createIndex(indexPath, index.keyField);
            if (errors.empty())
                out << "rebuilt " << indexPath << " from " << tablePath << " (" << t->recordCount()
                    << " keys)\n";
        }
        for (const TableError& e : errors)
            err << e.message << "\n";
        if (!errors.empty())
            status = 1;
    }
    setErrorHook({});
    return status;
}

} // namespace corvanth::kb
