/*
 * Lets the user choose between two window modes and shows the progress of the switch. The
 * constructor scales the form in initStyle(); init() then adds shadows, button ids and the present
 * choice, and fits the window to its text. A click on the switch button closes the dialog if the
 * mode stays the same, and otherwise asks about the restart, turns to the progress page and starts
 * the inherited worker. Another dialog can use this one as a mere progress window through
 * showSwitchingToClassic(); no worker is started here then.
 */
#include "tool/switchallinonedlg.h"

#include <crux/runtime/identity.h>

#include "base/suite.h"
#include "tool/scaling.h"
#include "ui_switchallinonedlg.h"

#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QMovie>

using namespace crux;
using namespace crux::tool;

namespace {

// The lengths go to the effect as they stand, not scaled to the screen.
struct ButtonShadow {
    QRgb colour;
    int drop;
    int blurRadius;
};

constexpr ButtonShadow kRestingShadow{qRgba(66, 122, 250, 63), 5, 17};
constexpr ButtonShadow kPressedShadow{qRgba(66, 116, 250, 109), 0, 10};
// The size at 96 DPI; at 120 DPI the spinner is 120 by 120.
constexpr QSize kSpinnerSize(96, 96);
// The least room that text keeps from the OK button, when it takes more lines than in English.
constexpr int kRoomAboveButton = 24;
constexpr int kRoomBelowButton = 12;
// Wrapped descriptions end this far from the card's right edge, as the warning under them does.
constexpr int kRoomAtRightEdge = 30;

// Takes a QObject so that slots can pass sender(). The object must be a widget that already has a
// drop shadow effect, which init() installs before it connects the signals.
void setShadow(QObject* button, const ButtonShadow& shadow)
{
    auto* effect =
        static_cast<QGraphicsDropShadowEffect*>(static_cast<QWidget*>(button)->graphicsEffect());
    effect->setColor(QColor::fromRgba(shadow.colour));
    effect->setOffset(0, shadow.drop);
    effect->setBlurRadius(shadow.blurRadius);
}

void scaleRoundButton(QPushButton* button)
{
    scaleSizeLimits(button);
    // Half the height makes the ends round. The height is read after scaling, and the division
    // drops the half: 45 gives 22.
    button->setStyleSheet(QStringLiteral("border-radius: %1px;").arg(button->minimumHeight() / 2));
}

// The scaled height becomes the least the spacer takes, and the layout may still stretch it: 24
// gives at least 30 at 120 DPI.
void keepRoom(QSpacerItem* spacer, int designHeight)
{
    spacer->changeSize(0, scaled(designHeight), QSizePolicy::Minimum,
                       QSizePolicy::MinimumExpanding);
}

// A pill's round ends hold no text, so it is wider than its text by at least its height.
void makeRoomForText(QPushButton* pill)
{
    // For text with line breaks, size() gives the width of the longest line. The flag keeps the
    // mnemonic's ampersand out of the measure.
    const int longestLine = pill->fontMetrics().size(Qt::TextShowMnemonic, pill->text()).width();
    const int needed = longestLine + pill->minimumHeight();
    // Text 150 wide in a pill 40 high needs 190; a larger minimum already set is kept.
    pill->setMinimumWidth(qMax(pill->minimumWidth(), needed));
}

// Never returns ClassicMode, so the result is always the id of one of the two radio buttons.
ComponentMode currentWindowMode()
{
    return isIndependentComponentMode() ? MultiModuleMode : AllInOneMode;
}

} // namespace

KSwitchAllInOneDlg::KSwitchAllInOneDlg(QWidget* parent)
    : KModeSwitchDlg(parent), m_ui(std::make_unique<Ui_KSwitchAllInOneDlg>()),
      m_modeGroup(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    m_ui->default_label->hide();
    initStyle();
    init();
}

KSwitchAllInOneDlg::~KSwitchAllInOneDlg() = default;

// Changes only what is shown. Starting the switch and hiding this window afterwards are up to the
// caller.
void KSwitchAllInOneDlg::showSwitchingToClassic()
{
    m_ui->stackedWidget->setCurrentWidget(m_ui->switchingPage);
    m_ui->switchingTitle_label->setText(tr("Switching to Classic Interface"));
}

// startSwitch() gets here through the virtual call, so the button is disabled for this dialog's
// own switch as well.
void KSwitchAllInOneDlg::disableClose()
{
    KModeSwitchDlg::disableClose();
    m_ui->close_pushButton->setEnabled(false);
}

void KSwitchAllInOneDlg::onSwitchButtonClicked()
{
    // The ids are the modes that init() gave the buttons. init() also checks one of them; with
    // none checked, the id would be -1.
    const auto mode = static_cast<ComponentMode>(m_modeGroup->checkedId());
    if (mode == currentWindowMode()) {
        reject();
    } else if (confirmRestart()) {
        // arg() uses up the place marker, so this works once per dialog. That is enough: declining
        // the restart closes the dialog before this point.
        for (QLabel* label : {m_ui->switchingTitle_label, m_ui->finishedTarget_label})
            label->setText(label->text().arg(modeName(mode)));
        m_ui->stackedWidget->setCurrentWidget(m_ui->switchingPage);
        // The components are restarted only on a move to the all-in-one window.
        startSwitch(mode, mode == AllInOneMode);
    }
}

void KSwitchAllInOneDlg::onButtonPressed()
{
    // sender() is the button whose signal called the slot, so one slot serves both buttons; a
    // direct call would have no sender.
    setShadow(sender(), kPressedShadow);
}

void KSwitchAllInOneDlg::onButtonReleased()
{
    setShadow(sender(), kRestingShadow);
}

QString KSwitchAllInOneDlg::modeName(ComponentMode mode)
{
    switch (mode) {
    case AllInOneMode:
        return tr("All-in-One Mode");
    case MultiModuleMode:
        return tr("Multi-Module Mode");
    case ClassicMode:
        return tr("Traditional Mode");
    }
    // Reached only with a value outside the three modes; the name is then a null string.
    return {};
}

void KSwitchAllInOneDlg::initStyle()
{
    scaleSizeLimits(m_ui->mainFrame);
    scaleMargins(m_ui->mainFrame->layout());
    styleTitleBar();
    styleSelectPage();
    styleSwitchingPage();
    styleFinishedPage();
}

void KSwitchAllInOneDlg::styleTitleBar()
{
    m_ui->close_pushButton->setStyleSheet(
        QStringLiteral("width: %1px;height: %1px;").arg(styleLength(14)));
    // Top margin, bar and bottom margin add up to the close button's height of 14 design pixels.
    // At 120 DPI that is 14 + 2.5 + 1 = 17.5.
    m_ui->minimum_pushButton->setStyleSheet(
        QStringLiteral("width: %1px;height: %2px;margin: %3px 0px 1px 0px; ")
            .arg(styleLength(14), styleLength(2), QString::number(12 * dpiFactor() - 1)));
}

void KSwitchAllInOneDlg::styleSelectPage()
{
    m_ui->selectPage->setStyleSheet(
        QStringLiteral("QRadioButton::indicator{width: %1px; height: %1px;}").arg(styleLength(24)));
    QLayout* content = m_ui->select_mainContent->layout();
    // Only the right margin is replaced, by 37 at 120 DPI; the other three keep the form's values.
    QMargins margins = content->contentsMargins();
    margins.setRight(scaled(kRoomAtRightEdge));
    content->setContentsMargins(margins);
    scaleSpacing(content);
    scaleSpacing(m_ui->select_selections->layout());
    scaleSpacing(m_ui->selection_allinone);
    scaleSpacing(m_ui->selection_multiComponent);
    m_ui->default_label->setStyleSheet(
        QStringLiteral("border-radius: %1px;padding: %2px %3px;height: %4px;")
            .arg(styleLength(4), styleLength(1), styleLength(8), styleLength(20)));

    keepRoom(m_ui->verticalSpacer, kRoomAboveButton);
    keepRoom(m_ui->verticalSpacer_2, kRoomBelowButton);
    scaleSizeLimits(m_ui->selectPageBottom);
    scaleMargins(m_ui->selectPageBottom->layout());
    scaleRoundButton(m_ui->switch_pushButton);
    showScaledImage(m_ui->select_tipIcon, QStringLiteral(":/vekmisc/tips.svg"));
    wrapWhereNeeded(m_ui->warring_label, m_ui->horizontalLayout_3);
}

void KSwitchAllInOneDlg::styleSwitchingPage()
{
    scaleMargins(m_ui->switchingPage->layout());
    scaleMargins(m_ui->gif_widget->layout());
    scaleSpacing(m_ui->gif_widget->layout());
    showScaledImage(m_ui->switchingTipIcon, QStringLiteral(":/vekmisc/tips.svg"));
    wrapWhereNeeded(m_ui->switchingMsg_label, m_ui->horizontalLayout_7);

    // A label does not own its movie, so the dialog is made the parent and deletes it.
    auto* spinner = new QMovie(QStringLiteral(":/vekmisc/loading.gif"), QByteArray(), this);
    spinner->setScaledSize(kSpinnerSize * dpiFactor());
    m_ui->gif_loding->setMovie(spinner);
    spinner->start();
}

void KSwitchAllInOneDlg::styleFinishedPage()
{
    // Sets all four margins outright instead of scaling the form's; the top one is 100 at 120 DPI.
    m_ui->finishedPage->layout()->setContentsMargins(0, scaled(80), 0, 0);
    showScaledImage(m_ui->successIcon, QStringLiteral(":/vekmisc/success.svg"));
    scaleMargins(m_ui->success_content->layout());
    scaleSpacing(m_ui->success_content->layout());
    scaleSizeLimits(m_ui->successPageBottom);
    scaleRoundButton(m_ui->launchZIL_pushButton);
}

void KSwitchAllInOneDlg::init()
{
    // Qualified, because a plain init() would call this member function again.
    crux::init(suite::kOrganization, suite::kProduct, suite::kVersion, QString());

    for (QPushButton* button : {m_ui->switch_pushButton, m_ui->launchZIL_pushButton}) {
        // A graphics effect serves one widget at a time, so each button gets its own. It must be
        // in place before setShadow() fetches it from the button.
        button->setGraphicsEffect(new QGraphicsDropShadowEffect(this));
        setShadow(button, kRestingShadow);
        connect(button, &QPushButton::pressed, this, &KSwitchAllInOneDlg::onButtonPressed);
        connect(button, &QPushButton::released, this, &KSwitchAllInOneDlg::onButtonReleased);
    }
    connect(m_ui->switch_pushButton, &QPushButton::clicked, this,
            &KSwitchAllInOneDlg::onSwitchButtonClicked);
    connect(m_ui->launchZIL_pushButton, &QPushButton::clicked, this,
            &KSwitchAllInOneDlg::onLaunchZILClicked);

    m_modeGroup->addButton(m_ui->allInOne_radioButton, AllInOneMode);
    m_modeGroup->addButton(m_ui->multiComponent_radioButton, MultiModuleMode);
    // Both buttons must be in the group by now, since button() returns null for an id it does not
    // know.
    m_modeGroup->button(currentWindowMode())->click();

    ensurePolished(); // for the fonts of the style sheet
    for (QPushButton* button : {m_ui->switch_pushButton, m_ui->launchZIL_pushButton})
        makeRoomForText(button);
    // Comes after the pills have their final minimum widths, so that the card is fitted to them.
    growToFitText(m_ui->mainFrame);
    centre();
}
