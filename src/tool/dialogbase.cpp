#include "tool/dialogbase.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Qt's own first guess at a good width for wrapped text, before it halves it.
constexpr int kLineCharacters = 80;

int oneLineWidth(QLabel* label)
{
    const bool wraps = label->wordWrap();
    label->setWordWrap(false);
    const int width = label->sizeHint().width();
    label->setWordWrap(wraps);
    return width;
}

} // namespace

KDialogBase::KDialogBase(QWidget* parent) : QDialog(parent)
{
    // Without a reference, a program that links our objects statically would lose the images.
    Q_INIT_RESOURCE(tool);
}

void KDialogBase::wrapWhereNeeded(QLabel* label, QBoxLayout* row)
{
    label->setMaximumWidth(oneLineWidth(label));
    label->setWordWrap(true);
    row->setStretchFactor(label, 1);
}

void KDialogBase::wrapBeyondALine(QLabel* label)
{
    const int longest = kLineCharacters * label->fontMetrics().averageCharWidth();
    label->setMinimumWidth(qMin(oneLineWidth(label), longest));
    label->setWordWrap(true);
}

void KDialogBase::centre()
{
    // Settling the layout may still raise the window to its smallest size.
    ensurePolished();
    layout()->activate();

    const QRect screen(QPoint(), QGuiApplication::primaryScreen()->size());
    move(screen.center() - rect().center());
}
