// Web mode, window side: HISTORYBOX, the browser window's editable address box under its tool bar.
// It shows the shared address history (current entry and older ones in its drop-down list),
// takes Enter in its edit field (seen through DISPATCH as the dropped-state query that no
// extended-UI query came before) as a jump to the typed address, and gives the window its
// Back and Forward along the history. Creating one empties the shared history.
#pragma once

#include "wcl/ListControls.h"

#include <QPointer>

namespace corvanth::webmode {

class BROWSER;

class HISTORYBOX : public wcl::COMBOBOX {
public:
    // Builds the box on `toolBar` (the row under the tool bar) for `browser`, with the given place
    // in pixels.
    HISTORYBOX(BROWSER* browser, QWidget* toolBar, const QRect& place);

    void BACK();
    QString CURRENTTEXT() const override;
    qint64 DISPATCH(const wcl::Event& message) override;
    void RESETURL();
    void UPDATEHISTORY();
    void FORWARD();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<BROWSER> browser_;
    unsigned lastMessage_ = 0;
};

} // namespace corvanth::webmode
