// Browser tests: what main() set up for the tests.
#pragma once

#include <QByteArray>
#include <QString>

// The folder that holds the process's data, cache and configuration folders.
QString testHomeFolder();
// QTWEBENGINE_CHROMIUM_FLAGS as it stood before the process was prepared.
QByteArray chromiumFlagsBeforePreparing();
