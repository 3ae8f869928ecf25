// View companions, window side: the shared pieces of the reading windows.
#include "ReadingWindows.h"

#include "app/WindowSupport.h"
#include "wcl/OtherControls.h"

#include <QByteArray>

namespace corvanth::companions {

void showStoredText(wcl::RICHEDIT* field, const std::string& stored) {
    field->ALIGNMENT(1);
    field->SETOPTION(wcl::RICHEDIT::AUTOVSCROLL);
    field->SETOPTION(wcl::RICHEDIT::READONLY);
    field->setVALUE(QByteArray::fromStdString(stored));
}

void companionStatus(std::string_view text) {
    app::shellStatusText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    app::repaintShell();
}

} // namespace corvanth::companions
