// Browser tests: a watch over modal windows that show outside the window library's hook (the
// web engine's own boxes, say). It counts and closes each, so that such a box fails a test
// instead of holding it as it would hold a person.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

class ForeignModals {
public:
    ForeignModals() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++count;
                dialog->reject();
            }
        });
        timer_.start(50);
    }
    int count = 0;

private:
    QTimer timer_;
};
