#pragma once

// The forms are drawn for 96 DPI. Fonts follow the screen by themselves; lengths need these.

#include <QSize>
#include <QString>

class QLabel;
class QLayout;
class QWidget;

namespace crux::tool {

/// The primary screen's logical DPI, rounded to a whole number, over 96.
double dpiFactor();

/// A design length on this screen, truncated: for sizes, margins and spacings.
///@{
int scaled(int length);
QSize scaled(QSize size);
///@}

/// A design length on this screen as a number for a style sheet, not rounded: "14", "17.5".
QString styleLength(int length);

/// Scale the present values, truncating them.
///@{
void scaleMargins(QLayout* layout);
void scaleSpacing(QLayout* layout);
void scaleSizeLimits(QWidget* widget);
///@}

/// Like `scaleSizeLimits`, but rounding.
void scaleWidgetSize(double factor, QWidget* widget);

/// Gives the buttons in `buttonBar` the corners and the side padding of the design, scaled.
void scaleButtonCorners(QWidget* buttonBar);

/// Shows the image at `path`, drawn anew at its own size times the DPI factor, rounded.
void showScaledImage(QLabel* label, const QString& path);

} // namespace crux::tool
