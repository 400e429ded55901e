#pragma once

#include <QObject>

class QWidget;

/// The grey line, one pixel wide, along the edges of a frameless window, which owns this object.
///
///     new KLiteLinuxShadowBorder(dialog, true);
///
/// A window's contents usually reach its edge, and would hide a line that the window painted under
/// them. So with `aboveContents` the line is drawn on a layer of its own over the window's
/// children, which lets every mouse event through. Without it, the window's paint handler calls
/// `drawBorder()` itself.
class KLiteLinuxShadowBorder : public QObject
{
    Q_OBJECT

public:
    KLiteLinuxShadowBorder(QWidget* widget, bool aboveContents);

    /// The window whose edges the line follows.
    QWidget* widget() const { return m_widget; }

    /// Paints the line along the edges of `widget`, from its paint handler. Does nothing for null.
    static void drawBorder(QWidget* widget);
    void drawBorder() const { drawBorder(m_widget); }

private:
    QWidget* const m_widget;
};
