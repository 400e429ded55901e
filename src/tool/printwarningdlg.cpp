#include "tool/printwarningdlg.h"

#include "ui_printwarningdlg.h"

KPrintWarningDlg::KPrintWarningDlg(QWidget* parent)
    : KFramelessDlg(parent), m_ui(std::make_unique<Ui_KPrintWarningDlg>())
{
    m_ui->setupUi(this);
    setMinimumSize(400, 190);
    adjustSize();
    addDropShadow(m_ui->mainFrame);
    fitAndCentre();
}

KPrintWarningDlg::~KPrintWarningDlg() = default;
