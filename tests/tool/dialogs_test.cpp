#include "base/shadowborder.h"
#include "tool/printwarningdlg.h"
#include "tool/processexistsalertdlg.h"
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
    for (const char* name : {"switch_pushButton", "launchZIL_pushButton"}) {
        SCOPED_TRACE(name);
        const auto* pill = windowMode.findChild<QPushButton*>(name);
        const int textWidth = pill->fontMetrics().horizontalAdvance(pill->text());
        EXPECT_GE(pill->width() - textWidth, pill->height()) << "no text in the round ends";
    }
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
