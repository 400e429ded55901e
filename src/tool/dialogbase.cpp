#include "tool/dialogbase.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>

#include <vector>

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

// Wrapped, a label takes the room that its row has, and its lines are shorter than that: centred,
// they would stand apart from an icon before the label. So while its text wraps, its lines start
// at its left edge; on one line, the text stands where the design puts it. Each new size or font
// decides anew, so no size that the label passes through on the way to its own is kept.
class StartLinesAtTheLeftWhenWrapped : public QObject
{
public:
    explicit StartLinesAtTheLeftWhenWrapped(QLabel* label)
        : QObject(label), m_designAlignment(label->alignment())
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::Show)
            align(static_cast<QLabel*>(watched));
        return false;
    }

private:
    void align(QLabel* label) const
    {
        const QFontMetrics metrics = label->fontMetrics();
        const int height =
            metrics.boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text()).height();
        const Qt::Alignment vertical = m_designAlignment & Qt::AlignVertical_Mask;
        const Qt::Alignment wanted =
            height > metrics.height() ? vertical | Qt::AlignLeft : m_designAlignment;
        if (label->alignment() != wanted)
            label->setAlignment(wanted);
    }

    const Qt::Alignment m_designAlignment;
};

// A layout keeps its answers, and one beside a widget those of the widget, until a change reaches
// them; a change of a font or of a spacing inside reaches only the nearest.
void forgetSizes(QWidget* card)
{
    for (QLayout* inner : card->findChildren<QLayout*>())
        inner->invalidate();
    for (QWidget* inner : card->findChildren<QWidget*>())
        inner->updateGeometry();
}

// The height that a card needs for its text: the least that shows it whole, and the one that it
// takes, which is the one that its layout prefers once the least is more than the card has.
struct TextHeight {
    int least = 0;
    int taken = 0;
};

// A stacked widget's layout counts only the page it shows.
TextHeight heightForTextOnThisPage(const QWidget* card, int cardWidth)
{
    const QLayout* layout = card->layout();
    if (!layout->hasHeightForWidth())
        return {};
    const QMargins frame = card->contentsMargins();
    const int width = cardWidth - frame.left() - frame.right();
    const int least = layout->minimumHeightForWidth(width);
    const int taken = least > card->height() - frame.top() - frame.bottom()
                          ? qMax(least, layout->heightForWidth(width))
                          : least;
    return {least + frame.top() + frame.bottom(), taken + frame.top() + frame.bottom()};
}

// What `card`, `width` wide, needs for the text of every page.
TextHeight heightForText(QWidget* card, int width)
{
    TextHeight needed = heightForTextOnThisPage(card, width);
    const auto add = [&needed](TextHeight page) {
        needed = {qMax(needed.least, page.least), qMax(needed.taken, page.taken)};
    };
    for (QStackedWidget* pages : card->findChildren<QStackedWidget*>()) {
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            add(heightForTextOnThisPage(card, width));
        }
        pages->setCurrentIndex(shown);
    }
    return needed;
}

// The least of `low` to `high` for which `holds`, which once true stays true; `high` when none.
template <typename Predicate>
int leastThatHolds(int low, int high, Predicate holds)
{
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

// The spacings between the rows of a card, which give way first where the screen is too short for
// it: down to half of the design's, so that the rows still read as apart.
class RowSpacings
{
    static constexpr int kLeastPercent = 50;

public:
    explicit RowSpacings(QWidget* card) : m_card(card)
    {
        for (QLayout* layout : card->findChildren<QLayout*>()) {
            if (auto* grid = qobject_cast<QGridLayout*>(layout))
                m_design.push_back({layout, grid->verticalSpacing()});
            else if (auto* box = qobject_cast<QBoxLayout*>(layout); box && isVertical(*box))
                m_design.push_back({layout, box->spacing()});
        }
    }

    /// Squeezes them as little as makes `fits` true, or as much as they may be when nothing does.
    template <typename Fits>
    void squeezeUntil(Fits fits) const
    {
        const auto fitsSqueezed = [&](int squeeze) {
            scale(100 - squeeze);
            return fits();
        };
        scale(100 - leastThatHolds(0, 100 - kLeastPercent, fitsSqueezed));
    }

private:
    void scale(int percent) const
    {
        for (const auto& [layout, spacing] : m_design) {
            const int scaled = spacing * percent / 100;
            if (auto* grid = qobject_cast<QGridLayout*>(layout))
                grid->setVerticalSpacing(scaled);
            else
                layout->setSpacing(scaled);
        }
        forgetSizes(m_card);
    }

    static bool isVertical(const QBoxLayout& box)
    {
        return box.direction() == QBoxLayout::TopToBottom
               || box.direction() == QBoxLayout::BottomToTop;
    }

    QWidget* m_card;
    std::vector<std::pair<QLayout*, int>> m_design;
};

QRect availableScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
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
    label->installEventFilter(new StartLinesAtTheLeftWhenWrapped(label));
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
    growButtonsForLines(card);
    forgetSizes(card); // the new fonts reach only the layout beside each text
    layout()->activate();

    const int room = availableScreen().height() - (height() - card->height());
    const auto fits = [&] { return heightForText(card, card->width()).least <= room; };
    if (!fits()) {
        const RowSpacings spacings(card);
        spacings.squeezeUntil(fits);
        if (!fits()) {
            widen(card, room);
            spacings.squeezeUntil(fits); // a wider card may need less of it
        }
    }
    const int needed = qMin(heightForText(card, card->width()).taken, room);
    const int growth = needed - card->height();
    if (growth > 0) {
        card->setMinimumHeight(needed);
        resize(width(), height() + growth);
    }
}

// Gives the card the least width at which its texts fit in `room`, as far as the screen has it.
void KDialogBase::widen(QWidget* card, int room)
{
    const int widest = qMax(card->width(), availableScreen().width() - (width() - card->width()));
    const int cardWidth = leastThatHolds(
        card->width(), widest, [&](int w) { return heightForText(card, w).least <= room; });
    const int growth = cardWidth - card->width();
    card->setMinimumWidth(cardWidth);
    card->setMaximumWidth(qMax(card->maximumWidth(), cardWidth));
    resize(width() + growth, height());
    layout()->activate();
}

void KDialogBase::growButtonsForLines(QWidget* parent)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        const int extraLines = button->text().count(QLatin1Char('\n'));
        if (extraLines == 0)
            continue;
        button->ensurePolished();
        const int height =
            button->minimumHeight() + extraLines * button->fontMetrics().lineSpacing();
        button->setMinimumHeight(height);
        button->setMaximumHeight(qMax(button->maximumHeight(), height));
    }
}

void KDialogBase::centre()
{
    // Settling the layout may still raise the window to its smallest size.
    ensurePolished();
    layout()->activate();

    // A window taller or wider than the screen keeps its title bar, and its close button, on it.
    const QRect screen = availableScreen();
    QRect place = rect();
    place.moveCenter(screen.center());
    move(qMax(place.left(), screen.left()), qMax(place.top(), screen.top()));
}
