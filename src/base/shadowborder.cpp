#include "base/shadowborder.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Covers the window, and stays above the children that its form adds later.
class BorderLayer : public QWidget
{
public:
    explicit BorderLayer(QWidget* window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window's first resize event comes as it is shown, when it has all its children.
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override { KLiteLinuxShadowBorder::drawBorder(this); }
};

} // namespace

KLiteLinuxShadowBorder::KLiteLinuxShadowBorder(QWidget* widget, bool aboveContents)
    : QObject(widget), m_widget(widget)
{
    if (aboveContents)
        new BorderLayer(widget);
}

void KLiteLinuxShadowBorder::drawBorder(QWidget* widget)
{
    if (!widget)
        return;
    QPainter painter(widget);
    painter.setPen(Qt::gray);
    const int right = widget->width() - 1;
    const int bottom = widget->height() - 1;
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
}
