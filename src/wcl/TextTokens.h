// Window class library: the tokens of the library's resource files (dialog templates, menus,
// key tables): bare words, texts in double quotes (escapes \" \\ \t), and key="value" pairs.
#pragma once

#include <QString>
#include <QVector>

#include <stdexcept>

namespace corvanth::wcl {

struct Token {
    QString text;
    bool quoted = false;
    QString key; // set for key="value"
};

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits one line; throws ResourceError "<name>, line <n>: ..." on an unterminated text.
QVector<Token> tokenizeLine(const QString& line, const QString& name, int lineNumber);
[[noreturn]] void failAt(const QString& name, int lineNumber, const QString& what);
// The number of a bare token, or a failure naming `what`.
int tokenNumber(const Token& token, const QString& name, int lineNumber, const char* what);
// The text of a resource: a file path as given, or :/<folder>/<name>.<extension>.
QString readResource(const QString& nameOrPath, const char* folder, const char* extension,
                     QString* baseName);

} // namespace corvanth::wcl
