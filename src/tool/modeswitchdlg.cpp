/*
 * Carries a mode switch from question to result: a subclass calls confirmRestart(), then
 * startSwitch(), and the worker's finished signal leads to onSwitchFinished(), which closes the
 * dialog.
 */
#include "tool/modeswitchdlg.h"

#include "tool/processexistsalertdlg.h"

#include <QIcon>

#include <utility>

using namespace crux;
using namespace crux::tool;

KModeSwitchDlg::KModeSwitchDlg(QWidget* parent) : KFramelessDlg(parent)
{
    // The restart alert inherits it.
    setWindowIcon(QIcon(QStringLiteral("://image/default/misc.png")));
}

void KModeSwitchDlg::reject()
{
    if (m_closable)
        KFramelessDlg::reject();
}

bool KModeSwitchDlg::confirmRestart()
{
    if (KProcessExistsAlertDlg(this).exec() == Accepted)
        return true;
    reject();
    return false;
}

void KModeSwitchDlg::startSwitch(ComponentMode mode, bool restartsComponents)
{
    disableClose();
    m_restartsComponents = restartsComponents;
    m_worker = new KSwitchAllInOneThread(mode, this);
    connect(m_worker, &QThread::finished, this, &KModeSwitchDlg::onSwitchFinished);
    m_worker->start();
}

void KModeSwitchDlg::onSwitchFinished()
{
    // The outcome must be read before the worker is deleted. Clearing m_worker also turns
    // isSwitching() false.
    const bool succeeded = m_worker->succeeded();
    delete std::exchange(m_worker, nullptr);
    if (succeeded && m_restartsComponents)
        restartComponents();
    // reject() does nothing after disableClose(), so the dialog closes through done().
    done(succeeded ? Accepted : kSwitchFailed);
}
