#include "tool/dialogbase.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

KDialogBase::KDialogBase(QWidget* parent) : QDialog(parent)
{
    // Without a reference, a program that links our objects statically would lose the images.
    Q_INIT_RESOURCE(tool);
}

void KDialogBase::wrapWhereNeeded(QLabel* label, QBoxLayout* row)
{
    label->setMaximumWidth(label->sizeHint().width());
    label->setWordWrap(true);
    row->setStretchFactor(label, 1);
}

void KDialogBase::fitAndCentre()
{
    ensurePolished();
    layout()->activate();
    resize(QLayout::closestAcceptableSize(this, size()));

    const QRect screen(QPoint(), QGuiApplication::primaryScreen()->size());
    move(screen.center() - rect().center());
}
