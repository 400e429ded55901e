#include "base/shadowborder.h"

#include <QEvent>
#include <QPainter>

KLiteLinuxShadowBorder::KLiteLinuxShadowBorder(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    window->installEventFilter(this);
}

bool KLiteLinuxShadowBorder::eventFilter(QObject* watched, QEvent* event)
{
    // A window's first resize event comes as it is shown, when it has all its children.
    if (event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void KLiteLinuxShadowBorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
