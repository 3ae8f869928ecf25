// Window class library: the program's pictures read ahead (Pictures.h).
#include "Pictures.h"

#include <QHash>
#include <QImage>

#include <future>
#include <system_error>
#include <utility>

namespace corvanth::wcl {

namespace {
// Images, not pixmaps, on the reading thread: pixmaps are made on the windows' thread only.
std::future<QHash<QString, QImage>> reading;
QHash<QString, QImage> readAhead;

void takeWhatWasRead() {
    if (reading.valid())
        readAhead = reading.get();
}
} // namespace

PicturesReadAhead::PicturesReadAhead(const QStringList& paths) {
    takeWhatWasRead();
    try {
        reading = std::async(std::launch::async, [paths] {
            QHash<QString, QImage> images;
            for (const QString& path : paths)
                images.insert(path, QImage(path));
            return images;
        });
    } catch (const std::system_error&) {
        // No thread to be had: each picture is read when asked for.
    }
}

PicturesReadAhead::~PicturesReadAhead() {
    takeWhatWasRead();
    readAhead.clear();
}

QPixmap picture(const QString& path) {
    takeWhatWasRead();
    // Handed over once: the windows that show a picture again keep it themselves.
    if (const auto known = readAhead.find(path); known != readAhead.end()) {
        QPixmap pixmap = QPixmap::fromImage(std::move(*known));
        readAhead.erase(known);
        return pixmap;
    }
    return QPixmap(path);
}

} // namespace corvanth::wcl
