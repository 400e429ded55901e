#include "base/shadowborder.h"
#include "tool/printwarningdlg.h"
#include "tool/processexistsalertdlg.h"
#include "tool/scaling.h"
#include "tool/switchallinonedlg.h"
#include "tool/switchtoclassicinterfacedlg.h"
#include "tool/tooltesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTranslator>

// So that a failure shows the sizes, not their bytes.
static void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

namespace crux {
namespace {

QRect placeOf(const QWidget* widget)
{
    return {widget->mapTo(widget->window(), QPoint()), widget->size()};
}

// The lines of a button's text, as the style draws them: the longest one's width, and the height of
// them all.
QSize textSize(const QPushButton& button)
{
    return button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
}

// The style draws the text inside the button's contents, and cuts what is beyond them.
void expectRoomForText(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect contents =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    EXPECT_GE(contents.height(), textSize(button).height()) << "lines cut off";
}

// Each text or image shows whole inside its parent, and none overlaps another or a button.
void expectContentsWholeAndApart(const QDialog& dialog)
{
    QRegion taken;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (!widget->isVisible() || !(label || qobject_cast<const QAbstractButton*>(widget)))
            continue;
        SCOPED_TRACE(widget->objectName());
        EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()));
        EXPECT_FALSE(taken.intersects(placeOf(widget)));
        taken += placeOf(widget);
        if (const auto* button = qobject_cast<const QPushButton*>(widget);
            button && !button->text().isEmpty())
            expectRoomForText(*button);
        if (!label)
            continue;
        const QSize needed =
            label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
        EXPECT_GE(label->width(), needed.width());
        EXPECT_GE(label->height(), needed.height());
        EXPECT_TRUE(!label->text().isEmpty() || label->movie()
                    || !label->pixmap(Qt::ReturnByValue).isNull());
    }
}

// The leftmost column in `area` that text or a line has been drawn in: darker than the lightest
// grey of the dialogs' texts.
int firstInkedColumn(const QImage& image, const QRect& area)
{
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 180)
                return x;
        }
    }
    return area.right() + 1;
}

// Icons that stand before a message in a row of their own.
constexpr std::pair<const char*, const char*> kIconsBeforeTexts[] = {
    {"select_tipIcon", "warring_label"},
    {"switchingTipIcon", "switchingMsg_label"},
    {"tipIconLabel", "tipLabel"},
    {"icon_label", "title_label"}};

// However the message wraps or is aligned, its first letters stand next to its icon.
void expectIconsBesideTheirTexts(const QDialog& dialog, const QImage& image)
{
    for (const auto& [iconName, textName] : kIconsBeforeTexts) {
        const auto* icon = dialog.findChild<QLabel*>(iconName);
        const auto* text = dialog.findChild<QLabel*>(textName);
        if (!icon || !icon->isVisible() || !text->isVisible())
            continue;
        SCOPED_TRACE(textName);
        const int room = firstInkedColumn(image, placeOf(text)) - placeOf(icon).right();
        EXPECT_LE(room, tool::scaled(12))
            << "the widest spacing of the designs, and a glyph's margin";
    }
}

void expectFitToBeSeen(QDialog& dialog)
{
    SCOPED_TRACE(dialog.objectName());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.geometry().center(), QPoint(959, 539));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(dialog.geometry()));
    expectContentsWholeAndApart(dialog);

    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(image.rect().topLeft()), Qt::gray);
    EXPECT_EQ(image.pixelColor(image.rect().bottomRight()), Qt::gray);
    expectIconsBesideTheirTexts(dialog, image);
}

// The window-mode dialog keeps its size from page to page, as a switch turns them.
void expectEveryPageToFit(KSwitchAllInOneDlg& dialog)
{
    auto* title = dialog.findChild<QLabel*>("switchingTitle_label");
    title->setText(title->text().arg(KSwitchAllInOneDlg::tr("Multi-Module Mode")));
    const QSize size = dialog.size();
    auto* pages = dialog.findChild<QStackedWidget*>();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        expectFitToBeSeen(dialog);
        EXPECT_EQ(dialog.size(), size);
    }
}

// The round ends of the window-mode dialog's big buttons hold no text, and above and below their
// lines is the room that the design leaves a single one.
void expectPillsToHoldTheirText(const KSwitchAllInOneDlg& dialog)
{
    for (const char* name : {"switch_pushButton", "launchZIL_pushButton"}) {
        SCOPED_TRACE(name);
        const auto* pill = dialog.findChild<QPushButton*>(name);
        const QSize text = textSize(*pill);
        EXPECT_GE(pill->width() - text.width(), pill->height()) << "no text in the round ends";
        EXPECT_GE(pill->height() - text.height(), tool::scaled(48) - pill->fontMetrics().height());
    }
}

// What each dialog measures on a screen. The server makes 120 DPI into 120.118, which the dialogs
// count as 120: their lengths grow by 1.25 there, like the style's own.
struct Screen {
    int dpi;
    double logicalDpi;
    double factor;
    const char* length14; // a length of 14 in a style sheet
    QSize windowMode;
    QSize classic;
    QSize printWarning;
    int styleMargin; // the style's own margin, left to it by the print-limit warning's title bar
};

class DialogsAtDpi : public testing::TestWithParam<Screen>
{
};

// Wrapped at its width, the text takes no more lines than it does unwrapped.
void expectOnOneLine(const QLabel* label)
{
    EXPECT_EQ(label->heightForWidth(label->width()), label->heightForWidth(QWIDGETSIZE_MAX))
        << label->objectName().toStdString() << " is " << label->width() << " wide";
}

TEST_P(DialogsAtDpi, AreCentredScaledAndWholeAndLogNoWarning)
{
    const Screen screen = GetParam();
    test::startDisplay(screen.dpi);
    const test::WarningLog log;
    const QApplication application(test::argc, test::argv);
    ASSERT_NEAR(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), screen.logicalDpi, 0.001);

    KSwitchAllInOneDlg windowMode;
    expectEveryPageToFit(windowMode);
    EXPECT_EQ(windowMode.size(), screen.windowMode);
    EXPECT_EQ(windowMode.findChild<QWidget*>("close_pushButton")->styleSheet(),
              QString("width: %1px;height: %1px;").arg(screen.length14));

    KSwitchToClassicInterfaceDlg classic;
    expectFitToBeSeen(classic);
    EXPECT_EQ(classic.size(), screen.classic);

    KProcessExistsAlertDlg alert;
    expectFitToBeSeen(alert);
    EXPECT_EQ(alert.findChild<QWidget*>("retry_pushButton")->size(), QSize(96, 32) * screen.factor);

    KPrintWarningDlg printWarning;
    expectFitToBeSeen(printWarning);
    EXPECT_EQ(printWarning.size(), screen.printWarning);
    EXPECT_EQ(printWarning.minimumSize(), QSize(400, 190));
    EXPECT_EQ(printWarning.findChild<QWidget*>("close_pushButton")->size(), QSize(14, 14));
    const auto* icon = printWarning.findChild<QLabel*>("icon_label_2");
    EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(32, 32));
    EXPECT_EQ(icon->x(), screen.styleMargin);
    for (const char* text : {"title_label", "msg_label"})
        expectOnOneLine(printWarning.findChild<QLabel*>(text));
    EXPECT_EQ(log.messages(), QStringList());
}

// A translation of our own, longer than any a translator would write, takes more lines everywhere.
// A card of a fixed size keeps its width and grows in height; the alert and the print-limit warning
// take their sizes from their texts anyway.
TEST_P(DialogsAtDpi, MakeRoomForLongerTextsWithoutGrowingAFixedCardInWidth)
{
    const Screen screen = GetParam();
    test::startDisplay(screen.dpi);
    const test::WarningLog log;
    const QApplication application(test::argc, test::argv);
    QTranslator longTexts;
    ASSERT_TRUE(longTexts.load(LONG_TEXTS));
    QCoreApplication::installTranslator(&longTexts);

    KSwitchAllInOneDlg windowMode;
    expectEveryPageToFit(windowMode);
    expectPillsToHoldTheirText(windowMode);
    KSwitchAllInOneDlg progress;
    progress.showSwitchingToClassic();
    expectFitToBeSeen(progress);
    KSwitchToClassicInterfaceDlg classic;
    expectFitToBeSeen(classic);
    const std::pair<const QDialog*, QSize> fixedCards[] = {{&windowMode, screen.windowMode},
                                                           {&progress, screen.windowMode},
                                                           {&classic, screen.classic}};
    for (const auto& [dialog, english] : fixedCards) {
        SCOPED_TRACE(dialog->objectName());
        EXPECT_EQ(dialog->width(), english.width());
        EXPECT_GT(dialog->height(), english.height());
    }

    KProcessExistsAlertDlg alert;
    expectFitToBeSeen(alert);
    KPrintWarningDlg printWarning;
    expectFitToBeSeen(printWarning);
    EXPECT_EQ(log.messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    , DialogsAtDpi,
    testing::Values(Screen{96, 96, 1, "14", {600, 496}, {500, 243}, {400, 190}, 9},
                    Screen{120, 120.118, 1.25, "17.5", {750, 620}, {625, 303}, {466, 190}, 11},
                    Screen{192, 192, 2, "28", {1200, 992}, {1000, 486}, {727, 218}, 18}),
    [](const testing::TestParamInfo<Screen>& info) {
        return std::to_string(info.param.dpi) + "Dpi";
    });

// At 192 DPI the window-mode dialog is 992 high on a screen of 1,080. Descriptions of four lines
// each and a button of two need more than that: the spacings between the rows give way. Those of
// seven need more than the spacings can give: the card grows in width as well.
struct TallerThanTheScreen {
    int addedClauses; // to each description
    bool widens;
};

class WindowModeDialog : public testing::TestWithParam<TallerThanTheScreen>
{
};

TEST_P(WindowModeDialog, KeepsWithinTheScreenWhereItsTextsNeedMoreThanItsHeight)
{
    test::startDisplay(192);
    const test::WarningLog log;
    const QApplication application(test::argc, test::argv);
    QMap<QString, QString> texts{{"OK", "Apply\nand restart"}};
    for (const QString description :
         {"Support multi-window multi-label depart or group by free",
          "Organize file label in different window filter by file type"}) {
        texts[description] = description;
        for (int clause = 0; clause < GetParam().addedClauses; ++clause)
            texts[description] += ", so that every kind of file has a window of its own";
    }
    QTranslator translation;
    ASSERT_TRUE(translation.load(test::writeTranslations("long.qm", "KSwitchAllInOneDlg", texts)));
    QCoreApplication::installTranslator(&translation);

    KSwitchAllInOneDlg windowMode;
    expectEveryPageToFit(windowMode);
    expectPillsToHoldTheirText(windowMode);
    EXPECT_EQ(windowMode.width() > 1200, GetParam().widens) << windowMode.width();
    EXPECT_EQ(log.messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(, WindowModeDialog,
                         testing::Values(TallerThanTheScreen{4, false},
                                         TallerThanTheScreen{8, true}),
                         [](const testing::TestParamInfo<TallerThanTheScreen>& info) {
                             return std::to_string(info.param.addedClauses) + "ClausesMore";
                         });

TEST(FramelessDialog, FollowsALeftButtonDragExceptToTheScreensCorner)
{
    test::startDisplay();
    const QApplication application(test::argc, test::argv);
    QApplication::setStartDragDistance(10);
    KFramelessDlg dialog(nullptr);
    dialog.move(100, 100);
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, QPoint onScreen) {
        QMouseEvent event(type, onScreen - dialog.pos(), onScreen, button, Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &event);
    };
    const auto afterMoveTo = [&](int x, int y) {
        send(QEvent::MouseMove, Qt::NoButton, {x, y});
        return dialog.pos();
    };

    send(QEvent::MouseButtonPress, Qt::RightButton, {130, 130});
    EXPECT_EQ(afterMoveTo(200, 200), QPoint(100, 100));

    send(QEvent::MouseButtonPress, Qt::LeftButton, {130, 130});
    EXPECT_EQ(afterMoveTo(131, 130), QPoint(101, 100));
    EXPECT_EQ(afterMoveTo(33, 37), QPoint(101, 100));
    EXPECT_EQ(afterMoveTo(50, 30), QPoint(20, 0));

    send(QEvent::MouseButtonRelease, Qt::RightButton, {50, 30});
    EXPECT_EQ(afterMoveTo(200, 200), QPoint(20, 0));
}

// A window that draws the line itself, under a child that leaves the edge free.
class SelfBorderedWindow : public QWidget
{
public:
    SelfBorderedWindow() : m_border(this, false) {}

protected:
    void paintEvent(QPaintEvent*) override { m_border.drawBorder(); }

private:
    KLiteLinuxShadowBorder m_border;
};

TEST(ShadowBorder, FollowsEveryEdgeOverContentsOrUnderThem)
{
    test::startDisplay();
    const QApplication application(test::argc, test::argv);
    KLiteLinuxShadowBorder::drawBorder(nullptr);

    QWidget layered;
    new KLiteLinuxShadowBorder(&layered, true);
    SelfBorderedWindow selfBordered;
    for (QWidget* window : {&layered, static_cast<QWidget*>(&selfBordered)}) {
        const int margin = window == &layered ? 0 : 1;
        auto* content = new QWidget;
        content->setStyleSheet("background: white");
        (new QVBoxLayout(window))->addWidget(content);
        window->layout()->setContentsMargins(margin, margin, margin, margin);
        window->resize(40, 30);
        window->show();

        const QImage image = window->grab().toImage();
        for (const QPoint point : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 15), QPoint(39, 29),
                                   QPoint(39, 15), QPoint(20, 29)}) {
            EXPECT_EQ(image.pixelColor(point), Qt::gray) << point.x() << ", " << point.y();
        }
        EXPECT_EQ(image.pixelColor(20, 15), Qt::white);
    }
}

} // namespace
} // namespace crux
