// The return kit's voucher, either way: what the screen may print and when, and what
// celvano-admin is told for a number that names no saved return.
#include "common/ReturnFixture.h"
#include "common/ShopFixture.h"

#include "purchasing/PurchaseReturnPosting.h"
#include "sales/SaleReturnPosting.h"

#include <stdexcept>

using namespace celvano;
using namespace celvano::test;

namespace {

const QString here = "[ POS1 ]";

const ReturnKind &kindNamed(const QString &name)
{
    return name == "purchase" ? purchaseReturn() : saleReturn();
}

QString valueOf(const ReportRequest &request, const QString &control)
{
    for (const auto &[name, value] : request.set)
        if (name == control)
            return value.toString();
    return {};
}

QString adminRefusal(Database &db, const ReturnKind &kind, const QString &argument)
{
    try {
        returnVoucherForAdmin(db, kind, argument, true);
    } catch (const std::runtime_error &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

class tst_returnvoucher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void voucher_data();
    void voucher();
};

void tst_returnvoucher::voucher_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("purchase return") << "purchase"
                                     << "purchase return";
    QTest::newRow("sale return") << "sale"
                                 << "sale return";
}

void tst_returnvoucher::voucher()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    const ReturnKind &r = kindNamed(kind);
    TestDatabase t;
    Database &db = t.db();
    buyStock(db);
    storeDeviceLine(db, r.posting, here, {1, "ACC1", "2", "25"});
    const ReturnVoucherTexts texts{"Party", "A", "1", "2", "02-Mar-2026", {}};

    // Lines stored but not saved are not printed; no lines, nothing to print.
    const ScreenReturnVoucher unsaved = screenReturnVoucher(db, r, 1, 1, texts, 1, true);
    QVERIFY(unsaved.refusal);
    QCOMPARE(unsaved.refusal->text, QString("Save the Return and then try print."));
    QVERIFY(!unsaved.request);
    const ScreenReturnVoucher empty = screenReturnVoucher(db, r, 0, 0, texts, 1, true);
    QVERIFY(!empty.refusal);
    QVERIFY(!empty.request);

    // Saved, it prints with the time it was saved at, from the return's own row.
    const DocumentSaved saved = postDocument(db, r.posting, returnHeader("0", here),
                                             QDateTime(QDate(2026, 3, 2), QTime(14, 5, 6)));
    const ScreenReturnVoucher printed = screenReturnVoucher(db, r, 2, 1, texts, saved.number, true);
    QVERIFY(!printed.refusal);
    QVERIFY(printed.request);
    QCOMPARE(printed.request->layout, r.layout);
    QCOMPARE(valueOf(*printed.request, "Label15"), QString::number(saved.number));
    QCOMPARE(valueOf(*printed.request, "Label17"), QString("02:05:06 PM"));
    const Rows lines = db.rows(printed.request->query, printed.request->values);
    QCOMPARE(int(lines.size()), 1);
    QCOMPARE(toNumber(lines.front().value("Net")), 50.0);

    // celvano-admin: the stored details, or why there is nothing to print.
    const std::optional<ReportRequest> stored = storedReturnVoucher(db, r, saved.number, false);
    QVERIFY(stored);
    QCOMPARE(valueOf(*stored, "Label12"), QString("Party"));
    QVERIFY(!stored->withHeading);
    QCOMPARE(adminRefusal(db, r, "12a"),
             QString("this report needs the number of a saved %1.").arg(what));
    QCOMPARE(adminRefusal(db, r, "99"), QString("There is no %1 99.").arg(what));
    QCOMPARE(adminRefusal(db, r, QString::number(saved.number)), QString());
}

QTEST_GUILESS_MAIN(tst_returnvoucher)
#include "tst_returnvoucher.moc"
