#pragma once

#include <QWidget>

/// The grey line, one pixel wide, around a frameless window, which owns it.
///
/// It lies over the window's contents. They reach the edge, and would hide a line that the window
/// painted itself.
class KLiteLinuxShadowBorder : public QWidget
{
    Q_OBJECT

public:
    explicit KLiteLinuxShadowBorder(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
