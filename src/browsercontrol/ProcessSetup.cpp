// Web-browser control layer: Chromium flags, before QApplication.
#include "ProcessSetup.h"

#include <QStringList>

#include <unistd.h>

namespace corvanth::browsercontrol {

namespace {

// Everything Chromium would otherwise fetch, report or upload on its own: the program talks to
// the network only when the user opens a page.
const char* const kQuietFlags[] = {
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-breakpad",
    "--disable-crash-reporter",
    "--disable-sync",
    "--disable-domain-reliability",
    "--disable-client-side-phishing-detection",
    "--metrics-recording-only", // what is counted is never reported
    "--no-pings",
};

const char* const kDisabledFeatures[] = {
    "NetworkTimeServiceQuerying",
    "OptimizationHints",
    "Translate",
    "MediaRouter",
    "DialMediaRouteProvider",
    "AutofillServerCommunication",
    "CertificateTransparencyComponentUpdater",
    "InterestFeedContentSuggestions",
};

const QString kDisableFeatures = QStringLiteral("--disable-features=");

} // namespace

QString mergedChromiumFlags(const QString& userFlags, bool runningAsRoot) {
    QStringList flags = userFlags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto add = [&flags](const QString& flag) {
        if (!flags.contains(flag))
            flags.append(flag);
    };
    for (const char* flag : kQuietFlags)
        add(QString::fromLatin1(flag));
    if (runningAsRoot)
        add(QStringLiteral("--no-sandbox"));

    // Chromium reads only the last --disable-features, so the user's list and ours become one.
    QStringList features;
    for (qsizetype i = 0; i < flags.size();) {
        if (flags[i].startsWith(kDisableFeatures)) {
            features +=
                flags[i].mid(kDisableFeatures.size()).split(QLatin1Char(','), Qt::SkipEmptyParts);
            flags.removeAt(i);
        } else {
            ++i;
        }
    }
    for (const char* feature : kDisabledFeatures) {
        if (!features.contains(QString::fromLatin1(feature)))
            features.append(QString::fromLatin1(feature));
    }
    flags.append(kDisableFeatures + features.join(QLatin1Char(',')));
    return flags.join(QLatin1Char(' '));
}

#ifdef CORVANTH_WITH_WEBENGINE

void prepareProcess() {
    const QString merged = mergedChromiumFlags(
        QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")), geteuid() == 0);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", merged.toLocal8Bit());
}

#else

void prepareProcess() {}

#endif

} // namespace corvanth::browsercontrol
