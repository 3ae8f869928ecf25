// Window class library: the tokens of the library's resource files.
#include "TextTokens.h"

#include <QFile>
#include <QFileInfo>

namespace corvanth::wcl {

void failAt(const QString& name, int lineNumber, const QString& what) {
    throw ResourceError(
        QStringLiteral("%1, line %2: %3").arg(name).arg(lineNumber).arg(what).toStdString());
}

// A blank line gives no tokens. The line id="a b" 12 gives two: key id with the quoted text a b,
// then the bare 12.
QVector<Token> tokenizeLine(const QString& line, const QString& name, int lineNumber) {
    QVector<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        Token token;
        const qsizetype start = i;
        // The word also stops at a quote, which leaves a key and its equals sign in front of the
        // text. Without quotes, key=value stays whole in the token's text and its key stays empty.
        while (i < line.size() && !line.at(i).isSpace() && line.at(i) != QLatin1Char('"'))
            ++i;
        const QString word = line.mid(start, i - start);
        if (i < line.size() && line.at(i) == QLatin1Char('"')) {
            if (!word.isEmpty() && !word.endsWith(QLatin1Char('=')))
                failAt(name, lineNumber, QStringLiteral("unexpected quote after \"%1\"").arg(word));
            token.key = word.isEmpty() ? QString() : word.chopped(1);
            token.quoted = true;
            bool closed = false;
            // The step still runs after the closing quote is seen, so i ends just past it, and
            // "a""b" gives two tokens.
            for (++i; i < line.size() && !closed; ++i) {
                const QChar c = line.at(i);
                // Any escaped character but t stands for itself. A backslash that ends the line is
                // kept as text, and the line then fails as unterminated.
                if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                    const QChar next = line.at(++i);
                    token.text.append(next == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : next);
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                } else {
                    token.text.append(c);
                }
            }
            if (!closed)
                failAt(name, lineNumber, QStringLiteral("unterminated text"));
        } else {
            token.text = word;
        }
        tokens.append(token);
    }
    return tokens;
}

// A quoted "12" is refused although it reads as a number, and so is a value too large for int; a
// negative number passes.
int tokenNumber(const Token& token, const QString& name, int lineNumber, const char* what) {
    bool ok = false;
    const int value = token.text.toInt(&ok);
    if (!ok || token.quoted)
        failAt(name, lineNumber,
               QStringLiteral("%1 is not a number: \"%2\"").arg(QLatin1String(what), token.text));
    return value;
}

QString readResource(const QString& nameOrPath, const char* folder, const char* extension,
                     QString* baseName) {
    // A slash alone decides: a file in the working folder must be given as ./name, or it is looked
    // up among the built-in resources.
    const bool isPath = nameOrPath.contains(QLatin1Char('/'));
    const QString path =
        isPath ? nameOrPath
               : QStringLiteral(":/%1/%2.%3")
                     .arg(QLatin1String(folder), nameOrPath, QLatin1String(extension));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ResourceError(QStringLiteral("%1 not found").arg(path).toStdString());
    // Written only once the file is open, so a failure leaves the caller's name untouched; null
    // means it is not wanted. The path a/b.c.txt gives b.c.
    if (baseName)
        *baseName = isPath ? QFileInfo(path).completeBaseName() : nameOrPath;
    return QString::fromUtf8(file.readAll());
}

} // namespace corvanth::wcl
