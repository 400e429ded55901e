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
    /// alone would break the line early, to leave the room to the spacers beside it.
    static void wrapWhereNeeded(QLabel* label, QBoxLayout* row);

    /// Grows the finished form to the size that it needs, and moves it to the middle of the screen.
    void fitAndCentre();
};
