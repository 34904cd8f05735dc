// The counter's work on a young shop and on one with years of history:
//   bench_counter SMALL.db LARGE.db [--repeat N]
//   bench_counter SMALL.ini LARGE.ini [--repeat N]   (databases a Celvano.ini names,
//                                                     a PostgreSQL server's among them)
// SQLite files are copied first (saves are made on the copies); databases named by a
// settings file are used as they are and keep the benchmark's documents. Each line gives
// the median time on both, their ratio, and the ratio to a floor: the same rows
// written or read by bare statements alone.
#include "accounts/CashBook.h"
#include "foundation/AppState.h"
#include "foundation/Config.h"
#include "foundation/Database.h"
#include "foundation/Ledger.h"
#include "foundation/Refusal.h"
#include "foundation/Routines.h"
#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportHeading.h"
#include "foundation/report/ReportOutput.h"
#include "foundation/screens/DocumentView.h"
#include "foundation/screens/Grids.h"
#include "maintenance/SchemaUpdate.h"
#include "masterdata/Lookups.h"
#include "purchasing/PurchaseLines.h"
#include "purchasing/PurchasePosting.h"
#include "reports/DaySummary.h"
#include "reports/DeviceSearch.h"
#include "reports/PresentStock.h"
#include "reports/StockCard.h"
#include "reports/TradeReport.h"
#include "sales/InvoiceLines.h"
#include "sales/InvoicePosting.h"
#include "sales/InvoiceView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

using namespace celvano;

namespace {

const QString counter = QStringLiteral("[ BENCH ]");

struct Timing
{
    double median = 0, floor = 0;
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times `work` (after `prepare`, not timed) `repeat` times; returns the median in ms.
double timeIt(int repeat, const std::function<void(int)> &prepare,
              const std::function<void(int)> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        if (prepare)
            prepare(i);
        QElapsedTimer t;
        t.start();
        work(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return medianOf(ms);
}

class Shop
{
public:
    // The database is brought up to this build's version first, as the program does when
    // it starts (indexes a newer build adds among it).
    Shop(const ConnectionSpec &spec, int repeat) : m_db(openAndUpdate(spec)), m_repeat(repeat) {}
    // The measurements whose name starts with `only` (all when empty).
    std::map<QString, Timing> run(const QString &only);

private:
    struct Phone
    {
        QString code;
        std::array<QString, 4> imei; // all of them: a sale carries every IMEI of the handset
        qint64 company, model;
        double cost, sale;
    };
    std::vector<Phone> inStock(int count);
    Timing invoiceSave(int customer);
    Timing purchaseSave();
    Timing imeiSearch();
    Timing deviceHistory();
    Timing stockCardList();
    Timing stockCardSearch();
    Timing fullRecount();
    Timing longLedger();
    Timing stockReportPdf(const ReportRequest &request);
    Timing cashBookYear();
    Timing saleReportYear(bool pdf);
    Timing invoiceView();
    Timing dayPanel();
    // The floor of a look-up by IMEI: a device's code by its four indexed IMEI columns.
    QString itemByImei(const QString &imei)
    {
        return m_db
            ->scalar("select RNDT from Devices where IME1 = ? union all select RNDT from Devices"
                     " where IME2 = ? union all select RNDT from Devices where IME3 = ? union all"
                     " select RNDT from Devices where IME4 = ?",
                     {imei, imei, imei, imei})
            .toString();
    }
    // Reads every row of a query, keeping nothing: the floor of a read.
    void readAll(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q = m_db->exec(sql, values);
        while (q.next())
            q.value(0);
        q.finish();
    }

    std::unique_ptr<Database> m_db;
    int m_repeat;
};

std::vector<Shop::Phone> Shop::inStock(int count)
{
    std::vector<Phone> phones;
    // Handsets sold by an earlier measurement are out of stock and not taken again.
    const Rows rows =
        m_db->rows("select RNDT, IME1, IME2, IME3, IME4, CMP, MDID, Cost, Sale from Devices"
                   " where ITM = 0 and Qty > 0 order by RNDT limit ?",
                   {count});
    for (const Row &r : rows)
        phones.push_back(
            {toText(r.value(0)),
             {toText(r.value(1)), toText(r.value(2)), toText(r.value(3)), toText(r.value(4))},
             toWhole(r.value(5)),
             toWhole(r.value(6)),
             toNumber(r.value(7)),
             toNumber(r.value(8))});
    return phones;
}

Timing Shop::invoiceSave(int customer)
{
    Timing t;
    t.median = timeIt(
        m_repeat,
        [&](int) {
            clearInvoiceLines(*m_db, counter);
            int sno = 0;
            for (const Phone &p : inStock(3)) {
                InvoiceEntry e;
                e.sno = ++sno;
                e.code = p.code;
                e.productName = "Mobile Device";
                e.companyCode = QString::number(p.company);
                e.companyName = "x";
                e.modelCode = QString::number(p.model);
                e.modelName = "x";
                e.quantity = "1";
                e.cost = QString::number(p.cost);
                e.sale = QString::number(p.sale);
                e.imei = p.imei;
                storeInvoiceLine(*m_db, counter, e);
            }
        },
        [&](int) {
            InvoiceHeader h;
            h.customerCode = QString::number(customer);
            h.name = h.address = h.cnic = h.contact = "Bench";
            h.customerType = customer <= 40 ? 1 : 0;
            h.received = "100";
            h.compN = counter;
            saveInvoice(*m_db, h, QDateTime::currentDateTime());
        });
    const qint64 base = 900000000;
    QStringList floorCodes;
    t.floor = timeIt(m_repeat, {}, [&](int i) {
        const std::vector<Phone> phones = inStock(3);
        for (const Phone &p : phones)
            floorCodes << p.code;
        Transaction tx(*m_db);
        const qint64 no = base + i;
        m_db->run("insert into InvM (InvNo, Dat, CID, CName, BillTot, Rec) values (?, ?, ?, "
                  "'Bench', 300, 100)",
                  {no, QDate::currentDate(), customer});
        for (int l = 0; l < int(phones.size()); ++l) {
            m_db->run("insert into Invoice (InvNo, SNO, RNDT, Cost, Sale, Qty, Net, Profit) values "
                      "(?, ?, ?, 1, 2, 1, 2, 1)",
                      {no, l + 1, phones[size_t(l)].code});
            m_db->run("update Devices set Qty = 0 where RNDT = ?", {phones[size_t(l)].code});
        }
        m_db->run("insert into CustAcc (SNO, CID, Dat, AmtDue, AmtRec, Balance, RefNo, Loc) values "
                  "(?, ?, ?, 300, 100, 0, ?, 1)",
                  {no, customer, QDate::currentDate(), no});
        m_db->run("update Customer set Balance = Balance where CID = ?", {customer});
        tx.commit();
    });
    // The floor's rows go again, so that the shop stays as it was.
    m_db->run("delete from Invoice where InvNo >= ?", {base});
    m_db->run("delete from CustAcc where RefNo >= ?", {base});
    m_db->run("delete from InvM where InvNo >= ?", {base});
    for (const QString &code : floorCodes)
        m_db->run("update Devices set Qty = 1 where RNDT = ?", {code});
    return t;
}

Timing Shop::purchaseSave()
{
    Timing t;
    int round = 0;
    t.median = timeIt(
        m_repeat,
        [&](int) {
            clearPurchaseLines(*m_db, counter);
            for (int i = 0; i < 10; ++i) {
                PurchaseEntry e;
                e.sno = i + 1;
                e.code = NewItemCode(*m_db, 20, "Devices");
                e.itemName = "Mobile Device";
                e.categoryText = "1     Smart Phones";
                e.companyCode = "1";
                e.companyName = "x";
                e.modelCode = "1";
                e.modelName = "x";
                e.cost = "1000";
                e.sale = "1200";
                e.imei[0] = QString("99%1").arg(qint64(round) * 100 + i, 13, 10, QChar('0'));
                storePurchaseLine(*m_db, counter, e);
            }
            ++round;
        },
        [&](int) {
            PurchaseHeader h;
            h.supplierCode = "5";
            h.name = h.address = h.cnic = h.contact = "Bench";
            h.payment = "0";
            h.compN = counter;
            savePurchase(*m_db, h, QDateTime::currentDateTime());
        });
    t.floor = timeIt(m_repeat, {}, [&](int i) {
        Transaction tx(*m_db);
        const qint64 no = 900000000 + i;
        m_db->run("insert into PurchM (CRD, Dat, SID, SName) values (?, ?, 5, 'Bench')",
                  {no, QDate::currentDate()});
        for (int l = 0; l < 10; ++l) {
            const QString code = QString("F%1-%2").arg(no).arg(l);
            m_db->run(
                "insert into Devices (RNDT, PName, CMP, MDID, CTID, IME1, Cost, Sale, ITM, Qty)"
                " values (?, 'Mobile Device', 1, 1, 1, ?, 1000, 1200, 0, 1)",
                {code, code});
            m_db->run("insert into Purchase (CRD, SNO, RNDT, Cost, Sale, Qty, Net, ITM) values (?, "
                      "?, ?, 1000, 1200, 1, 1000, 0)",
                      {no, l + 1, code});
        }
        m_db->run("insert into SuppAcc (SNO, SID, Dat, AmtDue, AmtPaid, Balance, RefNo, Loc) "
                  "values (?, 5, ?, 10000, 0, 0, ?, 1)",
                  {no, QDate::currentDate(), no});
        tx.commit();
    });
    m_db->run("delete from Purchase where CRD >= 900000000");
    m_db->run("delete from Devices where RNDT like 'F9000%'");
    m_db->run("delete from SuppAcc where RefNo >= 900000000");
    m_db->run("delete from PurchM where CRD >= 900000000");
    return t;
}

Timing Shop::imeiSearch()
{
    const std::vector<Phone> phones = inStock(m_repeat);
    Timing t;
    t.median = timeIt(m_repeat, {}, [&](int i) {
        searchStock(*m_db, phones[size_t(i) % phones.size()].imei[0]);
    });
    t.floor = timeIt(m_repeat, {}, [&](int i) {
        // The same row by bare SQL: the handset by an IMEI in any of its four boxes,
        // with its company and model names.
        const QString imei = phones[size_t(i) % phones.size()].imei[0];
        readAll("select d.RNDT, d.PName, d.CMP, c.CName, d.MDID, m.MdName, d.IME1, d.IME2, d.IME3, "
                "d.IME4, d.Qty,"
                " d.Cost, d.Sale, d.ITM from Devices d left join Company c on c.CMP = d.CMP"
                " left join DevModels m on m.MdID = d.MDID"
                " where (d.IME1 = ? or d.IME2 = ? or d.IME3 = ? or d.IME4 = ?) and d.Qty > 0",
                {imei, imei, imei, imei});
    });
    return t;
}

Timing Shop::deviceHistory()
{
    // Handsets that went through documents: the device search screen's look-up of the
    // device and its four lists over the whole history.
    const Rows sold =
        m_db->rows("select d.IME1 from InvoiceR r inner join Devices d on d.RNDT = r.RNDT limit ?",
                   {m_repeat});
    auto imei = [&](int i) { return toText(sold[size_t(i) % sold.size()].value(0)); };
    Timing t;
    t.median = timeIt(m_repeat, {}, [&](int i) {
        devicesearch::History found =
            devicesearch::history(*m_db, imei(i), QDate(2000, 1, 1), QDate(2100, 1, 1));
        for (const devicesearch::Tab tab : devicesearch::AllTabs) {
            GridModel model;
            model.setRows(devicesearch::listHeadings(tab), std::move(found.lists[size_t(tab)]));
        }
    });
    t.floor = timeIt(m_repeat, {}, [&](int i) {
        // The handset by its four indexed IMEI columns, as any look-up by IMEI must.
        const QString code = itemByImei(imei(i));
        for (const char *lines : {"Purchase", "Invoice", "PReturn", "InvoiceR"})
            readAll(QString("select * from %1 where RNDT = ?").arg(lines), {code});
    });
    return t;
}

// The stock card as it opens: the first screenful of every item, and the count.
Timing Shop::stockCardList()
{
    const BoundQuery list = stockcard::listQuery({});
    Timing t;
    t.median = timeIt(std::max(1, m_repeat / 2), {}, [&](int) {
        GridModel model;
        model.load(*m_db, list.sql, list.values, true);
        stockcard::itemCount(*m_db, {});
    });
    // The floor: a screenful of devices in the order of their primary key.
    t.floor = timeIt(std::max(1, m_repeat / 2), {}, [&](int) {
        readAll("select * from Devices order by RNDT limit ?", {GridModel::ChunkRows});
    });
    return t;
}

// The stock card searched by a whole IMEI, the list and its count.
Timing Shop::stockCardSearch()
{
    const std::vector<Phone> phones = inStock(m_repeat);
    auto filter = [&](int i) {
        return stockcard::Filter{{}, phones[size_t(i) % phones.size()].imei[0]};
    };
    Timing t;
    t.median = timeIt(m_repeat, {}, [&](int i) {
        const BoundQuery list = stockcard::listQuery(filter(i));
        GridModel model;
        model.load(*m_db, list.sql, list.values, true);
        stockcard::itemCount(*m_db, filter(i));
    });
    t.floor = timeIt(m_repeat, {}, [&](int i) {
        readAll("select * from Devices where IME1 = ?", {filter(i).search});
    });
    return t;
}

Timing Shop::fullRecount()
{
    Timing t;
    t.median = timeIt(
        3,
        [&](int) {
            m_db->run("update Devices set Qty = Qty + 1 where RNDT in (select RNDT from Devices "
                      "limit 500)");
        },
        [&](int) { RecountStock(*m_db); });
    t.floor = timeIt(3, {}, [&](int) { readAll("select RNDT, NetQty from QtyNet"); });
    return t;
}

Timing Shop::longLedger()
{
    const int customer = int(toWhole(
        m_db->scalar("select CID from CustAcc group by CID order by count(*) desc limit 1")));
    Timing t;
    t.median = timeIt(
        3, [&](int) { m_db->run("update CustAcc set Balance = null where CID = ?", {customer}); },
        [&](int) {
            int n = 1;
            RecalcCustomerLedger(*m_db, n, customer);
        });
    t.floor = timeIt(3, {}, [&](int) {
        readAll("select * from CustAcc where CID = ? order by SNO", {customer});
    });
    return t;
}

// A present stock report to PDF; the floor: its query's rows read by themselves.
Timing Shop::stockReportPdf(const ReportRequest &request)
{
    QTemporaryDir dir;
    AppState state;
    Timing t;
    t.median = timeIt(1, {}, [&](int) {
        ReportDocument doc(fillReport(request, *m_db, ReportHeading::of(state)));
        writePdf(doc, dir.filePath("stock.pdf"));
    });
    t.floor = timeIt(1, {}, [&](int) { readAll(request.query, request.values); });
    return t;
}

Timing Shop::cashBookYear()
{
    // The first year of the history, as the cash book screen shows it: its three lists
    // loaded into grids and its totals.
    const CashBookPeriod year{QDate(2022, 1, 1), QDate(2022, 12, 31)};
    const int repeat = std::max(1, m_repeat / 2);
    Timing t;
    t.median = timeIt(repeat, {}, [&](int) {
        const CashBook book(*m_db, year, {});
        for (const BoundQuery &list : {book.purchaseList(), book.saleList(), book.expenseList()}) {
            GridModel model;
            model.load(*m_db, list.sql, list.values);
        }
        book.totals();
    });
    // The floor: the year's ledger rows and expenses, every column read once.
    t.floor = timeIt(repeat, {}, [&](int) {
        for (const char *table : {"SuppAcc", "CustAcc", "Expenses"}) {
            QSqlQuery q =
                m_db->exec(QString("select * from %1 where Dat >= ? and Dat <= ?").arg(table),
                           {year.from, year.to});
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    q.value(c);
        }
    });
    return t;
}

// The first year's sales with their returns, as the sale report screen shows them (the
// list's first chunk and the totals) or prints them (every line to PDF). The floor: the
// year's sale and return lines with their headers, every column read once.
Timing Shop::saleReportYear(bool pdf)
{
    TradeCriteria year;
    year.kind = TradeKind::SaleAndReturn;
    year.from = QDate(2022, 1, 1);
    year.to = QDate(2022, 12, 31);
    const TradeReport report(*m_db, TradeSide::Sale);
    QTemporaryDir dir;
    AppState state;
    int lines = 0;
    Timing t;
    t.median = timeIt(pdf ? 1 : std::max(1, m_repeat / 2), {}, [&](int) {
        if (pdf) {
            ReportDocument doc(
                fillReport(report.report(year, true), *m_db, ReportHeading::of(state)));
            lines = doc.report().data().rowCount();
            writePdf(doc, dir.filePath("sales.pdf"));
            return;
        }
        const BoundQuery list = report.list(year);
        GridModel model;
        model.load(*m_db, list.sql, list.values);
        report.totals(year);
    });
    t.floor = timeIt(pdf ? 1 : std::max(1, m_repeat / 2), {}, [&](int) {
        for (const char *sql : {"select * from Invoice l inner join InvM m on m.InvNo = l.InvNo"
                                " where m.Dat >= ? and m.Dat <= ?",
                                "select * from InvoiceR l inner join InvR m on m.InvNo = l.InvNo"
                                " where m.Dat >= ? and m.Dat <= ?"}) {
            QSqlQuery q = m_db->exec(QString::fromLatin1(sql), {*year.from, *year.to});
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    q.value(c);
        }
    });
    if (pdf) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("sale report of a year: %d lines, %.3f ms a line to PDF; peak resident "
                    "memory so far %.1f MB\n",
                    lines, lines ? t.median / lines : 0.0, usage.ru_maxrss / 1024.0);
    }
    return t;
}

Timing Shop::invoiceView()
{
    // Sold handsets, and the invoices the view loads for them.
    const Rows sold = m_db->rows("select d.IME1, i.InvNo from Invoice i"
                                 " inner join Devices d on d.RNDT = i.RNDT limit ?",
                                 {m_repeat});
    auto imei = [&](int i) { return toText(sold[size_t(i) % sold.size()].value(0)); };
    auto number = [&](int i) { return int(toWhole(sold[size_t(i) % sold.size()].value(1))); };
    const ViewedDocument &doc = invoiceViewed();
    Timing t;
    t.median = timeIt(m_repeat, {}, [&](int i) {
        // By number, then by IMEI: the view's grid of lines, its header, its total and the
        // last number, each time.
        for (int n : {number(i), int(toWhole(invoicesWithImei(*m_db, imei(i)).front().value(0)))}) {
            GridModel lines;
            lines.load(*m_db, viewLinesQuery(doc), {n});
            loadViewedLines(*m_db, doc, n, lines);
        }
    });
    t.floor = timeIt(m_repeat, {}, [&](int i) {
        // The handset by its four indexed IMEI columns, as any look-up by IMEI must.
        const QString code = itemByImei(imei(i));
        const int found =
            int(toWhole(m_db->scalar("select max(InvNo) from Invoice where RNDT = ?", {code})));
        for (int n : {number(i), found}) {
            readAll("select * from InvM where InvNo = ?", {n});
            readAll("select i.SNO, d.PName, d.IME1, d.IME2, i.Qty, i.Cost, i.Net from Invoice i"
                    " inner join Devices d on d.RNDT = i.RNDT where i.InvNo = ?",
                    {n});
        }
    });
    return t;
}

// The dashboard's figures of the history's last day with sales: the day's documents
// and cash, balances, stock in hand, the month's best sellers and thirty days of sales.
// The floor: the same rows read by bare statements.
Timing Shop::dayPanel()
{
    const QDate day = toDate(m_db->scalar("select max(Dat) from InvM"));
    const QDate monthStart(day.year(), day.month(), 1);
    Timing t;
    t.median = timeIt(m_repeat, {}, [&](int) { readDayFigures(*m_db, day); });
    t.floor = timeIt(m_repeat, {}, [&](int) {
        readAll("select * from Invoice l inner join InvM m on m.InvNo = l.InvNo where m.Dat = ?",
                {day});
        readAll("select * from InvoiceR l inner join InvR m on m.InvNo = l.InvNo where m.Dat = ?",
                {day});
        for (const char *table : {"SuppAcc", "CustAcc", "Expenses"})
            readAll(QString("select * from %1 where Dat = ?").arg(table), {day});
        readAll("select Balance from Customer");
        readAll("select Balance from Supplier");
        readAll("select ITM, Qty, Cost from Devices where Qty > 0");
        for (const QDate &from : {monthStart, day.addDays(1 - SalesPlotDays)})
            readAll("select * from Invoice l inner join InvM m on m.InvNo = l.InvNo"
                    " where m.Dat >= ? and m.Dat <= ?",
                    {from, day});
    });
    return t;
}

std::map<QString, Timing> Shop::run(const QString &only)
{
    const int regular = int(toWhole(m_db->scalar("select min(CID) from Customer where Typ = 0")));
    const std::pair<const char *, std::function<Timing()>> measures[] = {
        {"1 save a three-handset invoice (account customer)", [&] { return invoiceSave(regular); }},
        {"2 save a three-handset invoice (walk-in customer)", [&] { return invoiceSave(1); }},
        {"3 save a ten-handset purchase", [&] { return purchaseSave(); }},
        {"4 stock search by IMEI (invoice screen)", [&] { return imeiSearch(); }},
        {"5 device search of one IMEI (four lists)", [&] { return deviceHistory(); }},
        {"6 stock card: first screenful and count", [&] { return stockCardList(); }},
        {"7 full stock recount", [&] { return fullRecount(); }},
        {"8 recompute the longest customer ledger", [&] { return longLedger(); }},
        {"9 present stock report to PDF",
         [&] { return stockReportPdf(presentStockReport(false)); }},
        {"A cash book of a year (lists and totals)", [&] { return cashBookYear(); }},
        {"B sale report of a year (list and totals)", [&] { return saleReportYear(false); }},
        {"C sale report of a year to PDF", [&] { return saleReportYear(true); }},
        {"D invoice view: one invoice by number and by IMEI", [&] { return invoiceView(); }},
        {"E dashboard's day figures and plot", [&] { return dayPanel(); }},
        {"F stock card: search by IMEI", [&] { return stockCardSearch(); }},
        {"G present stock, thermal, to PDF",
         [&] { return stockReportPdf(presentStockReport(true)); }},
        {"H present stock by category to PDF",
         [&] { return stockReportPdf(categoryStockReport()); }},
    };
    std::map<QString, Timing> results;
    for (const auto &[name, measure] : measures)
        if (QString::fromUtf8(name).startsWith(only))
            results[QString::fromUtf8(name)] = measure();
    return results;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_counter SMALL.db LARGE.db [--repeat N] [--only KEY]\n"
                             "       bench_counter SMALL.ini LARGE.ini [--repeat N] [--only KEY]\n"
                             "KEY: the measurements whose key (1..9, A..) starts with it\n");
        return 2;
    }
    const int repeatAt = int(args.indexOf("--repeat"));
    const int repeat = repeatAt > 0 ? args.value(repeatAt + 1).toInt() : 7;
    const int onlyAt = int(args.indexOf("--only"));
    const QString only = onlyAt > 0 ? args.value(onlyAt + 1) : QString();
    QTemporaryDir dir;
    std::map<QString, Timing> small, large;
    try {
        for (int which = 0; which < 2; ++which) {
            const QString source = args[1 + which];
            ConnectionSpec spec;
            if (source.endsWith(".ini")) {
                spec = loadConfig(source, QFileInfo(source).absolutePath()).connection;
            } else {
                spec.path = dir.filePath(which == 0 ? "small.db" : "large.db");
                if (!QFile::copy(source, spec.path)) {
                    std::fprintf(stderr, "bench_counter: cannot copy %s\n", qPrintable(source));
                    return 1;
                }
            }
            Shop shop(spec, repeat);
            (which == 0 ? small : large) = shop.run(only);
        }
    } catch (const DbError &e) {
        std::fprintf(stderr, "bench_counter: %s\n", qPrintable(e.text()));
        return 1;
    } catch (const RefusedError &e) {
        std::fprintf(stderr, "bench_counter: %s\n", qPrintable(e.refusal.text));
        return 1;
    }
    std::printf("%-50s %9s %9s %7s | %9s %9s %7s | %7s\n", "measure (median ms)", "small", "large",
                "ratio", "floor s", "floor l", "ratio", "/floor");
    for (const auto &[name, s] : small) {
        const Timing &l = large[name];
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        std::printf("%-50s %9.2f %9.2f %7.2f | %9.2f %9.2f %7.2f | %7.2f\n", qPrintable(name),
                    s.median, l.median, ratio(l.median, s.median), s.floor, l.floor,
                    ratio(l.floor, s.floor), ratio(l.median, l.floor));
    }
    std::printf("ratio: large / small; floor: the same rows by bare statements; /floor: large / "
                "its floor\n");
    return 0;
}
