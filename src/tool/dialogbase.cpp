#include "tool/dialogbase.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>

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

// Qt sets no window's least height by what its wrapped text needs, and bounds an inner widget by
// its greatest height: so a block whose design height is fixed would cut a longer text.
void letTextBlocksGrow(QWidget* card)
{
    for (QWidget* block : card->findChildren<QWidget*>()) {
        const QLayout* layout = block->layout();
        if (layout && layout->hasHeightForWidth()
            && block->minimumHeight() == block->maximumHeight())
            block->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// A stacked widget's layout counts only the page it shows.
int heightForTextOnThisPage(const QWidget* card)
{
    const QLayout* layout = card->layout();
    if (!layout->hasHeightForWidth())
        return 0;
    const QMargins frame = card->contentsMargins();
    const int width = card->width() - frame.left() - frame.right();
    const int least = layout->minimumHeightForWidth(width);
    const int height = least > card->height() - frame.top() - frame.bottom()
                           ? qMax(least, layout->heightForWidth(width))
                           : least;
    return height + frame.top() + frame.bottom();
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

void KDialogBase::growToFitText(QWidget* card)
{
    ensurePolished(); // the style sheets set the fonts
    letTextBlocksGrow(card);
    // A layout keeps its answers until a change reaches it, and the new fonts reach only the layout
    // beside each text until the window is shown.
    for (QLayout* inner : card->findChildren<QLayout*>())
        inner->invalidate();
    layout()->activate();

    int needed = heightForTextOnThisPage(card);
    for (QStackedWidget* pages : card->findChildren<QStackedWidget*>()) {
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            needed = qMax(needed, heightForTextOnThisPage(card));
        }
        pages->setCurrentIndex(shown);
    }
    const int growth = needed - card->height();
    if (growth > 0) {
        card->setMinimumHeight(needed);
        resize(width(), height() + growth);
    }
}

void KDialogBase::centre()
{
    // Settling the layout may still raise the window to its smallest size.
    ensurePolished();
    layout()->activate();

    const QRect screen(QPoint(), QGuiApplication::primaryScreen()->size());
    move(screen.center() - rect().center());
}
