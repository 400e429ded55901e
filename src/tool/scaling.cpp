/*
 * Turns design lengths for 96 DPI into lengths for the primary screen. All of it rests on
 * dpiFactor(), which asks the screen anew at each call. The layout and size helpers read the
 * present value, multiply it and write it back, so a second call on the same object scales it
 * again.
 */
#include "tool/scaling.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QScreen>

namespace crux::tool {
namespace {

constexpr double kDesignDpi = 96;

// "No maximum" is Qt's largest size, and stays that on every screen.
template <typename Scale>
void scaleLimitsWith(QWidget* widget, Scale scale)
{
    const auto scaleMaximum = [&](int length) {
        return length == QWIDGETSIZE_MAX ? length : scale(length);
    };
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    widget->setMinimumSize(scale(minimum.width()), scale(minimum.height()));
    widget->setMaximumSize(scaleMaximum(maximum.width()), scaleMaximum(maximum.height()));
}

} // namespace

double dpiFactor()
{
    // Whole dots per inch, as the style counts them: so 120.118 gives 1.25, and the lengths
    // agree with those that the style scales itself.
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()) / kDesignDpi;
}

int scaled(int length)
{
    // At 120 DPI, 30 gives 37.5 and so 37.
    return static_cast<int>(length * dpiFactor());
}

QSize scaled(QSize size)
{
    return {scaled(size.width()), scaled(size.height())};
}

QString styleLength(int length)
{
    return QString::number(length * dpiFactor());
}

void scaleMargins(QLayout* layout)
{
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(scaled(margins.left()), scaled(margins.top()),
                               scaled(margins.right()), scaled(margins.bottom()));
}

void scaleSpacing(QLayout* layout)
{
    // A grid has two spacings, and its spacing() is -1 when they differ, so they are scaled one by
    // one.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->setHorizontalSpacing(scaled(grid->horizontalSpacing()));
        grid->setVerticalSpacing(scaled(grid->verticalSpacing()));
    } else {
        layout->setSpacing(scaled(layout->spacing()));
    }
}

void scaleSizeLimits(QWidget* widget)
{
    scaleLimitsWith(widget, [](int length) { return scaled(length); });
}

void scaleWidgetSize(double factor, QWidget* widget)
{
    // With a factor of 1.25, 30 becomes 38 here, but 37 in scaleSizeLimits().
    scaleLimitsWith(widget, [factor](int length) { return qRound(length * factor); });
}

void scaleButtonCorners(QWidget* buttonBar)
{
    // Replaces any style sheet the bar had. At 120 DPI the radius is 5px and the padding 15px.
    buttonBar->setStyleSheet(
        QStringLiteral("QPushButton{border-radius: %1px;padding-left: %2px;padding-right: %2px;}")
            .arg(styleLength(4), styleLength(12)));
}

void showScaledImage(QLabel* label, const QString& path)
{
    QImageReader reader(path);
    // Set before reading, so that a vector image is rendered at the final size instead of being
    // stretched afterwards.
    reader.setScaledSize(reader.size() * dpiFactor());
    label->setPixmap(QPixmap::fromImageReader(&reader));
}

} // namespace crux::tool
