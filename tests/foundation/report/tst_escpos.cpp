// The receipt printer commands (ESC/POS): the fixed commands byte for byte, and
// pictures as raster commands, row by row and band by band.
#include "foundation/report/EscPos.h"

#include <QImage>
#include <QTest>

using namespace celvano;

class tst_escpos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commands_data();
    void commands();
    void raster_data();
    void raster();
};

void tst_escpos::commands_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("initialise") << escpos::initialise() << QByteArray("\x1b\x40", 2);
    QTest::newRow("feed 4") << escpos::feed(4) << QByteArray("\x1b\x64\x04", 3);
    QTest::newRow("feed past a byte") << escpos::feed(300) << QByteArray("\x1b\x64\xff", 3);
    QTest::newRow("cut") << escpos::cut() << QByteArray("\x1d\x56\x42\x00", 4);
    QTest::newRow("drawer pulse") << escpos::drawerPulse() << QByteArray("\x1b\x70\x00\x19\xfa", 5);
    QTest::newRow("drawer job") << escpos::drawerJob()
                                << QByteArray("\x1b\x40\x1b\x70\x00\x19\xfa", 7);
}

void tst_escpos::commands()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
}

void tst_escpos::raster_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QPoint>>("dark");
    QTest::addColumn<int>("bandRows");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray gsv("\x1d\x76\x30\x00", 4);
    // Ten dots wide: two bytes a row, the leftmost dot the first byte's high bit.
    QTest::newRow("edges of a row") << QSize(10, 1) << QList<QPoint>{{0, 0}, {9, 0}} << 256
                                    << gsv + QByteArray("\x02\x00\x01\x00\x80\x40", 6);
    QTest::newRow("light grey prints nothing, dark grey prints")
        << QSize(8, 2) << QList<QPoint>{{3, 1}} << 256
        << gsv + QByteArray("\x01\x00\x02\x00\x00\x10", 6);
    // Five rows in bands of two: 2, 2 and 1 rows, each with its own header.
    QTest::newRow("bands") << QSize(8, 5) << QList<QPoint>{{7, 0}, {0, 4}} << 2
                           << gsv + QByteArray("\x01\x00\x02\x00\x01\x00", 6) + gsv +
                                  QByteArray("\x01\x00\x02\x00\x00\x00", 6) + gsv +
                                  QByteArray("\x01\x00\x01\x00\x80", 5);
    // 576 dots: 72 bytes a row, written low byte first.
    QByteArray wide = gsv + QByteArray("\x48\x00\x01\x00", 4) + QByteArray(72, '\0');
    wide[8 + 71] = '\x01';
    QTest::newRow("576 dots") << QSize(576, 1) << QList<QPoint>{{575, 0}} << 256 << wide;
}

void tst_escpos::raster()
{
    QFETCH(QSize, size);
    QFETCH(QList<QPoint>, dark);
    QFETCH(int, bandRows);
    QFETCH(QByteArray, expected);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const QPoint &p : dark)
        picture.setPixel(p, qRgb(60, 60, 60));
    if (size == QSize(8, 2))
        picture.setPixel(5, 0, qRgb(200, 200, 200)); // light grey: no dot
    QCOMPARE(escpos::raster(picture, bandRows).toHex(' '), expected.toHex(' '));
}

QTEST_GUILESS_MAIN(tst_escpos)
#include "tst_escpos.moc"
