#pragma once

#include "tool/dialogbase.h"

/// A dialog that draws its own border, and that the user moves by dragging its body.
class KFramelessDlg : public KDialogBase
{
    Q_OBJECT

public:
    explicit KFramelessDlg(QWidget* parent);

protected:
    void addDropShadow(QWidget* mainFrame);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    QPoint m_dragOffset;
};
