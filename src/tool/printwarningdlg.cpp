#include "tool/printwarningdlg.h"

#include "tool/scaling.h"
#include "ui_printwarningdlg.h"

using namespace crux::tool;

KPrintWarningDlg::KPrintWarningDlg(QWidget* parent)
    : KFramelessDlg(parent), m_ui(std::make_unique<Ui_KPrintWarningDlg>())
{
    m_ui->setupUi(this);
    initStyle();
    // The card may grow on a dense screen, but it never shrinks below its size on a plain one.
    setMinimumSize(400, 190);
    adjustSize();
    addDropShadow(m_ui->mainFrame);
    fitAndCentre();
}

KPrintWarningDlg::~KPrintWarningDlg() = default;

// Without this, a dense screen would show large text in a card of small margins, with a close
// button too small to hit.
void KPrintWarningDlg::initStyle()
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_ui->mainFrame, m_ui->windowBar, m_ui->close_pushButton,
                                         m_ui->main_Widget, m_ui->ok_pushButton})
        scaleSizeLimits(widget);
    for (QLayout* layout :
         std::initializer_list<QLayout*>{m_ui->windowBar->layout(), m_ui->main_Widget->layout(),
                                         m_ui->mainContent->layout(), m_ui->horizontalLayout_4}) {
        scaleMargins(layout);
        scaleSpacing(layout);
    }
    showScaledImage(m_ui->icon_label_2, QStringLiteral(":/vekmisc/icon_warn.png"));
    scaleButtonCorners(m_ui->buttonBar_Widget);
}
