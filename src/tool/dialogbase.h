#pragma once

// The tool's classes are in no namespace, because a dialog's class name is also the context of its
// texts in the language packs' "auxtool.qm".

#include <QDialog>

class QBoxLayout;
class QLabel;

/// What every window of the tool has: the images, room for its texts and a place on the screen.
class KDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit KDialogBase(QWidget* parent);

protected:
    /// Lets `label` keep to one line where `row` has the room, and wrap where it has not. Word wrap
    /// alone would break the line early, to leave the room to the spacers beside it. While it
    /// wraps, its lines start at its left edge, so that an icon before it stays beside its text.
    static void wrapWhereNeeded(QLabel* label, QBoxLayout* row);

    /// Keeps the text of `label`, in a window that takes the width its contents ask for, on one
    /// line of up to 80 average characters, and wraps only a longer one. Word wrap alone would ask
    /// for half that width, and so break a line that the window had the room to show whole.
    static void wrapBeyondALine(QLabel* label);

    /// Lets `card`, which keeps its width, grow in height until each wrapped text in it has all the
    /// lines it needs, on every page of a stacked widget in it; the window grows by as much. A card
    /// that has the room keeps its size. A grown card takes the height its layout prefers, so that
    /// the room that the design leaves below the last row stays. A block of fixed height in it that
    /// holds wrapped text keeps that height as its least one, and its buttons grow for their lines.
    ///
    /// The window stays within the screen's available height: where that is too little, the
    /// spacings between the card's rows give way first, down to half, and then the card grows in
    /// width until its texts fit, as far as the screen allows.
    void growToFitText(QWidget* card);

    /// Lets each button in `parent` whose text has more than one line grow in height by the lines
    /// after the first, so that they keep the room around them that the design gives one line.
    static void growButtonsForLines(QWidget* parent);

    /// Moves the finished form, at its present size, to the middle of the screen's available area;
    /// one larger than that area to its top left corner.
    void centre();

private:
    void widen(QWidget* card, int room);
};
