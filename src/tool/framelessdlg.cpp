/*
 * Sets up a window without a system frame and moves it with the left button: the press notes where
 * in the window the cursor is, and each move keeps that point under the cursor until a release.
 */
#include "tool/framelessdlg.h"

#include "base/shadowborder.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

KFramelessDlg::KFramelessDlg(QWidget* parent) : KDialogBase(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    new KLiteLinuxShadowBorder(this, true);
}

void KFramelessDlg::addDropShadow(QWidget* mainFrame)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 0);
    // The frame takes ownership of the effect and deletes any that it had before.
    mainFrame->setGraphicsEffect(shadow);
}

void KFramelessDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Pressed at (500, 300) in a window at (400, 250), this is (100, 50); a move to (510, 300)
        // then puts the window at (410, 250).
        m_dragOffset = event->globalPos() - pos();
    }
    KDialogBase::mousePressEvent(event);
}

void KFramelessDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    KDialogBase::mouseReleaseEvent(event);
}

void KFramelessDlg::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is from the screen's origin, not from the press: the window follows at once.
    const QPoint target = event->globalPos() - m_dragOffset;
    if (m_dragging && target.manhattanLength() > QApplication::startDragDistance())
        move(target);
    KDialogBase::mouseMoveEvent(event);
}
