#include "tool/printwarningdlg.h"

#include "ui_printwarningdlg.h"

KPrintWarningDlg::KPrintWarningDlg(QWidget* parent)
    : KFramelessDlg(parent), m_ui(std::make_unique<Ui_KPrintWarningDlg>())
{
    m_ui->setupUi(this);
    wrapBeyondALine(m_ui->msg_label);
    // The card keeps its design lengths on every screen; only its texts follow the screen, and the
    // card grows where they need the room.
    setMinimumSize(400, 190);
    growButtonsForLines(this);
    adjustSize();
    addDropShadow(m_ui->mainFrame);
    centre();
}

KPrintWarningDlg::~KPrintWarningDlg() = default;
