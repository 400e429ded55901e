/*
 * Asks about the restart and then switches to the classic interface. This dialog runs the worker
 * itself, while a KSwitchAllInOneDlg above it only shows the progress. When the worker ends, the
 * progress window is hidden and the base class closes this dialog.
 */
#include "tool/switchtoclassicinterfacedlg.h"

#include "tool/scaling.h"
#include "tool/switchallinonedlg.h"
#include "ui_switchtoclassicinterfacedlg.h"

using namespace crux;
using namespace crux::tool;

KSwitchToClassicInterfaceDlg::KSwitchToClassicInterfaceDlg(QWidget* parent)
    : KModeSwitchDlg(parent), m_ui(std::make_unique<Ui_KSwitchToClassicInterfaceDlg>())
{
    m_ui->setupUi(this);
    initStyle();
    addDropShadow(m_ui->smallSizeMainframe);
    connect(m_ui->OKPushButton, &QPushButton::clicked, this,
            &KSwitchToClassicInterfaceDlg::onSwitchButtonClicked);
    growToFitText(m_ui->smallSizeMainframe);
    centre();
}

KSwitchToClassicInterfaceDlg::~KSwitchToClassicInterfaceDlg() = default;

void KSwitchToClassicInterfaceDlg::initStyle()
{
    resize(scaled(QSize(500, 243)));
    for (QLayout* row : {m_ui->topHLayoutInSmallMF, m_ui->titleHLayoutInSmallMF, m_ui->descHLayout,
                         m_ui->tipHLayoutInSmallMF, m_ui->bottomHLayoutInSmallMF}) {
        scaleMargins(row);
        scaleSpacing(row);
    }
    for (QWidget* button : {m_ui->closePushButton, m_ui->OKPushButton})
        scaleWidgetSize(dpiFactor(), button);
    m_ui->OKPushButton->setStyleSheet(QStringLiteral("border-radius: %1px;").arg(styleLength(4)));
    showScaledImage(m_ui->tipIconLabel, QStringLiteral(":/vekmisc/infoTips.svg"));
    wrapWhereNeeded(m_ui->tipLabel, m_ui->tipHLayoutInSmallMF);
}

void KSwitchToClassicInterfaceDlg::onSwitchButtonClicked()
{
    // Stays disabled if the user declines, since confirmRestart() has then closed the dialog.
    m_ui->OKPushButton->setEnabled(false);
    if (!confirmRestart())
        return;

    m_progress = new KSwitchAllInOneDlg(this);
    m_progress->showSwitchingToClassic();
    m_progress->disableClose();
    // Must be set before show(), as a change of modality has no effect on a visible window.
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->show();
    // Only components that run in windows of their own are restarted. The mode is read before the
    // worker starts.
    startSwitch(ClassicMode, isIndependentComponentMode());
}

void KSwitchToClassicInterfaceDlg::onSwitchFinished()
{
    // Never null here: the progress window is made before the worker starts.
    m_progress->hide();
    KModeSwitchDlg::onSwitchFinished();
}
