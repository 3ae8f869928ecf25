// Window class library: the program's own pictures (its resources), read ahead on a thread of
// their own while start-up does the rest, and handed to the windows that show them.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace corvanth::wcl {

// While it lives, the pictures at `paths` (resource paths) are read on a thread of their own,
// for picture() to hand over; its end waits for that read and drops what nobody asked for. One
// at a time, made after the application object and ended before it.
class PicturesReadAhead {
public:
    explicit PicturesReadAhead(const QStringList& paths);
    ~PicturesReadAhead();
    PicturesReadAhead(const PicturesReadAhead&) = delete;
    PicturesReadAhead& operator=(const PicturesReadAhead&) = delete;
};

// The picture at `path`: the one read ahead when it was among them (waiting for the read to end;
// each is handed over once), else read now. A null pixmap when there is none.
QPixmap picture(const QString& path);

} // namespace corvanth::wcl
