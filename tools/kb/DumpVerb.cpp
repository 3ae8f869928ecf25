// corvanth-kb dump FILE: a table's fields and records, or an index's keys in order with their
// record numbers. Which of the two a file is comes from its content, not its name. Reads only,
// in bounded memory.
#include "Verb.h"

#include "table/Ntx.h"
#include "table/Settled.h"
#include "table/Table.h"
#include "table/Verify.h"

#include <cstdio>

namespace corvanth::kb {

namespace {

using namespace corvanth::table;

// Text as a quoted, one-line string: trailing blanks dropped, control bytes escaped.
std::string quoted(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Read in bounded memory, a record at a time; writes nothing.
int dumpTable(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<Problem> problems;
    // The records as the roll-back of a commit cut short will leave them.
    SettledFileIO settled(*defaultFileIO(), path);
    TableReader t(settled);
    if (t.open(path, problems)) {
        out << path << ": table, " << t.fields().size() << " fields, " << t.recordCount()
            << " records\nfields:\n";
        int position = 1;
        for (const FieldSpec& f : t.fields()) {
            out << "  " << position++ << " " << f.name << " " << static_cast<char>(f.type) << " "
                << f.length;
            if (f.type == FieldType::Numeric)
                out << "," << f.decimals;
            out << "\n";
        }
        out << "records:\n";
        std::string text;
        for (std::uint32_t n = 1; n <= t.recordCount() && problems.empty(); ++n) {
            if (!t.read(n, problems))
                break;
            std::string line = "  " + std::to_string(n) + (t.isDeleted() ? "*" : "") + ":";
            for (std::size_t i = 0; i < t.fields().size() && problems.empty(); ++i) {
                const FieldSpec& f = t.fields()[i];
                if (!t.text(i, text, problems))
                    break;
                const bool plain = f.type == FieldType::Numeric || f.type == FieldType::Logical;
                line += (i ? ", " : " ") + f.name + "=" + (plain ? trimmed(text) : quoted(text));
            }
            if (problems.empty())
                out << line << "\n";
        }
    }
    for (const Problem& p : problems)
        err << p.text() << "\n";
    return problems.empty() ? 0 : 1;
}

int dumpIndex(const std::string& path, std::ostream& out, std::ostream& err) {
    ntx::Header h;
    ntx::Keys keys;
    std::vector<Problem> problems;
    if (!readIndex(path, h, keys, problems)) {
        for (const Problem& p : problems)
            err << p.text() << "\n";
        return 1;
    }
    out << path << ": index on " << h.keyExpression << ", key " << h.keySize << " bytes, "
        << h.keyDecimals << " decimals, " << keys.size() << " keys\n";
    for (std::size_t i = 0; i < keys.size(); ++i)
        out << std::string(keys.key(i), h.keySize) << " " << keys.record(i) << "\n";
    return 0;
}

} // namespace

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: corvanth-kb dump FILE\n";
        return 2;
    }
    std::vector<Problem> opening;
    switch (identifyFile(args[0], *defaultFileIO(), &opening)) {
    case FileKind::Table: {
        // Bytes past the counted records are not part of the table: told, and not shown.
        const auto problems = verifyTable(args[0]);
        bool damaged = false;
        for (const Problem& p : problems) {
            err << p.text() << "\n";
            damaged =
                damaged || p.kind == Problem::Kind::Damaged || p.kind == Problem::Kind::Unreadable;
        }
        return damaged ? 1 : dumpTable(args[0], out, err);
    }
    case FileKind::Index:
        return dumpIndex(args[0], out, err);
    case FileKind::Unreadable:
        err << opening.at(0).text() << "\n";
        return 1;
    case FileKind::Unknown:
        break;
    }
    err << args[0] << " is neither a table nor an index\n";
    return 1;
}

} // namespace corvanth::kb
