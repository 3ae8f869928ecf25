// The yardstick of start-up: a minimal Qt Widgets program, a main window with a menu bar and an
// MDI area, as a plain Qt program would come up. bench_launch starts it beside the corvanth
// program.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &application, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Window"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    window.setCentralWidget(new QMdiArea);
    window.resize(800, 600);
    window.show();
    return application.exec();
}
