/*
 * Builds the restart question from its form and turns its buttons into accept() or reject(). The
 * lengths are scaled first, so that the window is then fitted to the scaled contents.
 */
#include "tool/processexistsalertdlg.h"

#include "tool/scaling.h"
#include "ui_processexistsalertdlg.h"

using namespace crux::tool;

KProcessExistsAlertDlg::KProcessExistsAlertDlg(QWidget* parent)
    : KFramelessDlg(parent), m_ui(std::make_unique<Ui_KProcessExistsAlertDlg>())
{
    m_ui->setupUi(this);
    initStyle();
    growButtonsForLines(this);
    adjustSize();
    addDropShadow(m_ui->mainFrame);
    connect(m_ui->retry_pushButton, &QPushButton::clicked, this,
            &KProcessExistsAlertDlg::onOKButtonClicked);
    // The close button counts as declining, just as Cancel does.
    for (const QPushButton* button : {m_ui->cancel_pushButton, m_ui->close_pushButton})
        connect(button, &QPushButton::clicked, this,
                &KProcessExistsAlertDlg::onCancelButtonClicked);
    centre();
}

// Defined here, where the form class is complete, because unique_ptr needs that to delete it.
KProcessExistsAlertDlg::~KProcessExistsAlertDlg() = default;

// Must run once only, after setupUi(): the helpers multiply present values, so a second run at 120
// DPI would apply 1.25 twice.
void KProcessExistsAlertDlg::initStyle()
{
    m_ui->mainFrame->setMinimumWidth(scaled(m_ui->mainFrame->minimumWidth()));

    scaleSizeLimits(m_ui->windowBar);
    scaleMargins(m_ui->windowBar->layout());
    scaleSizeLimits(m_ui->close_pushButton);

    scaleMargins(m_ui->main_Widget->layout());
    scaleSpacing(m_ui->main_Widget->layout());
    scaleSpacing(m_ui->mainContent->layout());
    showScaledImage(m_ui->icon_label, QStringLiteral(":/vekmisc/icon_warn.png"));
    wrapWhereNeeded(m_ui->title_label, m_ui->horizontalLayout_4);

    scaleSizeLimits(m_ui->retry_pushButton);
    scaleSizeLimits(m_ui->cancel_pushButton);
    scaleSpacing(m_ui->buttonBar_Widget->layout());
    scaleButtonCorners(m_ui->buttonBar_Widget);
}
