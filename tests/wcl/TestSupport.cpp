// Tests of the window class library: shared helpers.
#include "TestSupport.h"

namespace wcltest {

QString dataPath(const QString& file) {
    return QString::fromLocal8Bit(qgetenv("WCL_TEST_DATA")) + QLatin1Char('/') + file;
}

} // namespace wcltest
