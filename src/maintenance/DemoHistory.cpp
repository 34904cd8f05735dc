/*
 * Fills a database with an invented phone shop's trading history, starting in January 2022. Master
 * records and banks come first; then each day buys handsets, sells some, takes a few back and
 * books expenses and bank entries. The documents go through the program's own posting functions,
 * so stock, balances and ledgers come about as they do for real ones. The generator keeps its own
 * lists of handsets in stock and recently sold, and these must follow each document it posts.
 * Random sequences derived from one seed drive the choices.
 */
#include "maintenance/DemoHistory.h"

#include "accounts/BankAccounts.h"
#include "accounts/Expenses.h"
#include "accounts/LedgerEntries.h"
#include "foundation/Database.h"
#include "foundation/Imei.h"
#include "foundation/Routines.h"
#include "purchasing/PurchaseLines.h"
#include "purchasing/PurchasePosting.h"
#include "purchasing/PurchaseReturnPosting.h"
#include "sales/InvoiceLines.h"
#include "sales/InvoicePosting.h"
#include "sales/SaleReturnPosting.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>

#include <array>
#include <random>

namespace celvano {

QString imeiWithCheckDigit(const QString &digits)
{
    return digits + imeiCheckDigit(digits);
}

namespace {

// The position in this list decides the company's code: Samsung is 1, QMobile 12. Company rows,
// model codes and IMEIs are derived from it.
const char *const companies[] = {"Samsung", "Nokia", "Apple",  "Xiaomi", "Oppo",     "Vivo",
                                 "Infinix", "Tecno", "Realme", "Huawei", "Motorola", "QMobile"};
// Must have modelsPerCompany entries, since modelName indexes it with the remainder of a division
// by that number.
const char *const modelStems[] = {"A", "Note", "Pro", "Lite", "Max", "S"};
// The lengths of the two name lists, 16 and 12, are written out as limits in personName and
// makeMasters; shortening a list without changing them would read past its end.
const char *const firstNames[] = {"Ali",   "Sana",   "Bilal", "Ayesha", "Usman", "Hina",
                                  "Hamza", "Fatima", "Omar",  "Zainab", "Saad",  "Maryam",
                                  "Asad",  "Iqra",   "Fahad", "Noor"};
const char *const lastNames[] = {"Khan",   "Ahmed", "Malik", "Qureshi", "Butt",  "Chaudhry",
                                 "Sheikh", "Raza",  "Mirza", "Hussain", "Javed", "Iqbal"};
// Indexed with a remainder of 10, so the list has to keep at least ten entries.
const char *const areas[] = {"Hall Road", "Liberty Market", "Anarkali", "Model Town",
                             "Gulberg",   "Johar Town",     "Saddar",   "Shadman",
                             "Township",  "Iqbal Town"};
// Accessories and the category each is filed under (the codes of makeMasters).
struct DemoAccessory
{
    // `category` holds the code and the name in one text. The code must agree with the numbering
    // of makeMasters: 3 is Chargers, 4 Audio, 5 Covers, 6 Batteries, 7 Storage.
    const char *name, *category;
};
const DemoAccessory accessories[] = {
    {"Charger", "3     Chargers"},         {"Data Cable", "3     Chargers"},
    {"Handsfree", "4     Audio"},          {"Back Cover", "5     Covers"},
    {"Screen Protector", "5     Covers"},  {"Power Bank", "6     Batteries"},
    {"Memory Card 32GB", "7     Storage"}, {"Battery", "6     Batteries"},
    {"Car Charger", "3     Chargers"},     {"Bluetooth Earbuds", "4     Audio"}};
// The shop's banks: name, account number, title.
const char *const banks[][3] = {{"Habib Bank", "0142-7900345-01", "Demo Mobiles"},
                                {"Meezan Bank", "0203-0104567-8", "Demo Mobiles"},
                                {"Allied Bank", "0010-0087654-32", "Demo Mobiles Payroll"}};
// Expense heads; the first two are paid once a month, the others now and then.
struct DemoHead
{
    const char *name;
    // Amounts are drawn in steps of 50 between these bounds; equal bounds give a fixed sum such as
    // the rent.
    int least, most; // amount range
    const char *details;
};
// A head's code is its position plus one, used both when the head is saved and when an expense
// names it.
const DemoHead expenseHeads[] = {{"Shop Rent", 45000, 45000, "Rent of the shop"},
                                 {"Salaries", 60000, 90000, "Staff salaries"},
                                 {"Electricity", 6000, 18000, "Electricity bill"},
                                 {"Tea & Refreshments", 150, 900, "Tea for customers and staff"},
                                 {"Fuel", 500, 3000, "Fuel for deliveries"},
                                 {"Repairs", 800, 6000, "Repair of shop fittings"},
                                 {"Stationery", 200, 1500, "Receipt rolls and stationery"}};

constexpr int companyCount = std::size(companies);
constexpr int modelsPerCompany = 6;
// Code 1 is the "General" supplier; the others have accounts of their own.
constexpr int supplierCount = 30;
constexpr int customerCount = 3000;
constexpr int counterCustomers = 40; // codes 1 to 40 are walk-in accounts
// Document lines are stored, totalled and cleared under this computer name, which also goes into
// the headers. One document has to be finished before the next begins.
const QString computer = QStringLiteral("[ DEMO ]");

// A handset as the generator remembers it, moving between m_stock and m_sold. `company` and
// `model` are database codes counted from 1; models are numbered through all companies, 1 to 72.
struct Handset
{
    QString code;
    std::array<QString, 4> imei; // as bought: every document carries them all
    int company = 0, model = 0;
    double cost = 0, sale = 0;
};

// A handset sold: to whom, and at what price (the line's, not the list price).
struct SoldHandset
{
    Handset handset;
    int customer = 0;
    double paid = 0;
};

// An accessory kept in memory and sold by quantity. `inStock` starts at zero, rises with purchases
// and falls with invoices, so nothing is sold before it was bought.
struct AccessoryItem
{
    QString code, name, category;
    int company = 0, model = 0;
    double cost = 0, sale = 0;
    double inStock = 0;
};

// Splits a model code into maker and stem. Code 9 gives company index 8 / 6 = 1 and stem 8 % 6 =
// 2, hence "Nokia Pro20".
QString modelName(int model)
{
    const int company = (model - 1) / modelsPerCompany, stem = (model - 1) % modelsPerCompany;
    return QString("%1 %2%3").arg(companies[company], modelStems[stem]).arg(10 + 5 * stem);
}

class Generator
{
public:
    // The additional sequences start from the same seed altered by different constants. One seed
    // thus fixes them all, while a further draw in one does not shift the others.
    Generator(Database &db, const DemoOptions &options)
        : m_db(db), m_options(options), m_random(options.seed),
          m_expenseRandom(options.seed ^ 0x5eedE7e5ULL), m_clockRandom(options.seed ^ 0xC10C4ULL),
          m_bankRandom(options.seed ^ 0xBA4CULL)
    {
    }

    DemoSummary run(const std::function<void(const QString &)> &progress);

private:
    int uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    QString personName()
    {
        return QString("%1 %2").arg(firstNames[uniform(0, 15)], lastNames[uniform(0, 11)]);
    }
    QString newCode();
    QString newImei(int company);
    // The day's next document: a little after the one before, so that the documents
    // of a day carry times in the order of their numbers (a handset is bought before
    // it is sold). The shop opens at nine; `expected` documents fill the day to about
    // nine at night.
    void openDay(int expected)
    {
        // The first document is based on a time between 9:00 and 9:15. The step is twelve hours
        // divided by the expected number, at least a minute: 48 documents give 900 seconds.
        m_clock = 9 * 3600 + draw(m_clockRandom, 0, 900);
        m_clockStep = std::max(60, 12 * 3600 / std::max(expected, 1));
    }
    QDateTime at(const QDate &day)
    {
        // Moves on by 30 seconds to twice the step, so about one step on average. The cap at
        // 23:59:58 keeps a crowded day from running into the next; documents beyond it share that
        // time.
        m_clock = std::min(m_clock + draw(m_clockRandom, 30, 2 * m_clockStep), 86399 - 1);
        return QDateTime(day, QTime(0, 0).addSecs(m_clock));
    }
    static int draw(std::mt19937_64 &random, int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    void makeMasters();
    void purchase(const QDate &day, int handsets);
    void invoice(const QDate &day);
    void saleReturn(const QDate &day);
    void purchaseReturn(const QDate &day);
    void returnOne(const DocumentKind &kind, const QString &code, int party, double price,
                   const QDate &day);
    void monthEndEntries(const QDate &day);
    void expenses(const QDate &day);
    void makeBanks();
    void bankEntries(const QDate &day);

    Database &m_db;
    DemoOptions m_options;
    std::mt19937_64 m_random;
    // Expenses draw from their own sequence, so that the documents stay as they were
    // before the shop kept its expenses here.
    std::mt19937_64 m_expenseRandom;
    // Times of day and bank entries too, for the same reason.
    std::mt19937_64 m_clockRandom, m_bankRandom;
    int m_clock = 0, m_clockStep = 60; // seconds after midnight of the last document
    // Bank codes in the order of `banks`: the first two take the daily traffic, the last is the
    // payroll account.
    std::vector<qint64> m_banks;
    // Item codes handed out so far, against which newCode checks a new one.
    QSet<QString> m_codes;
    // One serial for the IMEIs of all makers, so no two handsets share a serial even when the
    // makers differ.
    qint64 m_serial = 0;
    std::vector<Handset> m_stock;    // handsets in the shop
    std::vector<SoldHandset> m_sold; // recent sales
    std::vector<AccessoryItem> m_accessories;
    std::vector<qint64> m_supplierRows, m_customerRows; // next ledger entry number by party
    DemoSummary m_summary;
};

// Draws 20 characters, the first a letter, and tries again if the code was already given out in
// this run.
QString Generator::newCode()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;;) {
        QString code(QChar('A' + uniform(0, 25)));
        for (int i = 1; i < 20; ++i)
            code += QChar(alphabet[uniform(0, 35)]);
        if (!m_codes.contains(code)) {
            m_codes.insert(code);
            return code;
        }
    }
}

QString Generator::newImei(int company)
{
    // A type allocation code per maker, then a running serial: never the same twice.
    return imeiWithCheckDigit(QString("35%1%2")
                                  .arg(100000 + company * 7919, 6, 10, QChar('0'))
                                  .arg(++m_serial, 6, 10, QChar('0')));
}

// Writes the fixed records with codes counted from 1, which later methods calculate instead of
// reading back. It must run first and expects those codes to be free.
void Generator::makeMasters()
{
    Transaction tx(m_db);
    for (int c = 0; c < companyCount; ++c) {
        m_db.run("insert into Company (CMP, CName) values (?, ?)", {c + 1, companies[c]});
        for (int m = 0; m < modelsPerCompany; ++m)
            m_db.run(
                "insert into DevModels (MdID, MdName, Cmp) values (?, ?, ?)",
                {c * modelsPerCompany + m + 1, modelName(c * modelsPerCompany + m + 1), c + 1});
    }
    const char *categories[] = {"Smart Phones", "Feature Phones", "Chargers", "Audio",
                                "Covers",       "Batteries",      "Storage"};
    for (int i = 0; i < 7; ++i)
        m_db.run("insert into Category (CTID, CatName) values (?, ?)", {i + 1, categories[i]});
    m_db.run("insert into Supplier (SID, SName, Address, CNIC, Contact, Balance, Typ)"
             " values (1, 'General', 'Local', '000', '000', 0, 1)");
    // Last names repeat after twelve suppliers, so later ones carry their number: 12 is "Khan
    // Traders" and 13 "Ahmed Traders 13".
    for (int s = 2; s <= supplierCount; ++s)
        m_db.run("insert into Supplier (SID, SName, Address, CNIC, Contact, Balance, Typ) values "
                 "(?, ?, ?, ?, ?, 0, 0)",
                 {s,
                  QString("%1 Traders").arg(lastNames[s % 12]) +
                      (s > 12 ? QString(" %1").arg(s) : QString()),
                  QString("Shop %1, %2").arg(s).arg(areas[s % 10]),
                  QString("35202-%1-1").arg(1000000 + s),
                  QString("0300-%1").arg(1000000 + s * 37)});
    for (int c = 1; c <= customerCount; ++c) {
        // Walk-in accounts share the name "General" and have Typ 1, which keeps them out of the
        // month-end payments.
        const bool counter = c <= counterCustomers;
        m_db.run("insert into Customer (CID, CName, Address, CNIC, Contact, Balance, Typ) values "
                 "(?, ?, ?, ?, ?, 0, ?)",
                 {c, counter ? QString("General") : personName(),
                  counter ? QString("Local") : QString(areas[c % 10]),
                  counter ? QString("000") : QString("35201-%1-3").arg(2000000 + c),
                  counter ? QString("000") : QString("0321-%1").arg(3000000 + c * 13),
                  counter ? 1 : 0});
    }
    // Forty accessories, the ten kinds four times over with changing makers. For a = 13 this is
    // "Back Cover (Nokia)" with model 8, cost 300 and price 370. No row is written for them here;
    // purchases bring them into the database.
    for (int a = 0; a < int(std::size(accessories)) * 4; ++a) {
        AccessoryItem acc;
        acc.code = QString("ACC%1").arg(a + 1, 5, 10, QChar('0'));
        acc.company = a % companyCount + 1;
        acc.model = (acc.company - 1) * modelsPerCompany + 1 + a % modelsPerCompany;
        acc.name = QString("%1 (%2)").arg(accessories[a % 10].name, companies[acc.company - 1]);
        acc.category = QString::fromLatin1(accessories[a % 10].category);
        acc.cost = 100 + 50 * (a % 9);
        acc.sale = acc.cost + 40 + 10 * (a % 5);
        m_accessories.push_back(acc);
    }
    // These are updates, so the settings rows have to exist already; a missing row would be passed
    // over without an error.
    m_db.run("update Info set Vallu = 'Demo Mobiles' where Nbr = 1");
    m_db.run("update Info set Vallu = 'Shop 12, Hall Road, Lahore' where Nbr = 2");
    m_db.run("update Info set Vallu = '042-37000000, 0300-0000000' where Nbr = 3");
    m_db.run("update Info set Vallu2 = '2' where Nbr = 10");
    ExpenseBook book(m_db);
    for (int h = 0; h < int(std::size(expenseHeads)); ++h)
        book.saveHead(h + 1, expenseHeads[h].name);
    tx.commit();
    m_supplierRows.assign(supplierCount + 1, 1);
    m_customerRows.assign(customerCount + 1, 1);
}

// Enters handset lines and up to three accessory lines, totals them, saves the purchase and clears
// the lines. The handsets join m_stock, from which invoices and purchase returns later draw.
void Generator::purchase(const QDate &day, int handsets)
{
    const int supplier = chance(0.1) ? 1 : uniform(2, supplierCount);
    const int company = uniform(1, companyCount);
    for (int i = 0; i < handsets; ++i) {
        PurchaseEntry e;
        e.sno = i + 1;
        e.code = newCode();
        e.itemType = MobileDevice;
        e.itemName = "Mobile Device";
        // Most handsets of a delivery are of one make; the others are drawn from all makers, that
        // one included.
        const int maker = chance(0.7) ? company : uniform(1, companyCount);
        const int model = (maker - 1) * modelsPerCompany + uniform(1, modelsPerCompany);
        e.categoryText = chance(0.8) ? "1     Smart Phones" : "2     Feature Phones";
        e.companyCode = QString::number(maker);
        e.companyName = companies[maker - 1];
        e.modelCode = QString::number(model);
        e.modelName = modelName(model);
        // The cost depends on the model alone, so a model costs the same in each purchase. Model 9
        // gives 63 % 23 = 17 and 8000 + 1500 * 17 = 33500; the list price is 500 to 2000 higher.
        const int cost = 8000 + 1500 * ((model * 7) % 23);
        e.cost = QString::number(cost);
        e.sale = QString::number(cost + 500 + 100 * uniform(0, 15));
        // One handset in four has a single IMEI, the others two. The remaining places of the array
        // stay empty.
        const int imeis = uniform(1, 4) == 1 ? 1 : 2;
        for (int k = 0; k < imeis; ++k)
            e.imei[size_t(k)] = newImei(maker);
        storePurchaseLine(m_db, computer, e);
        m_stock.push_back({e.code, e.imei, maker, model, double(cost), readNumber(e.sale)});
        if (imeis == 2)
            m_summary.dualSimHandsets++;
    }
    int sno = handsets;
    for (int a = uniform(0, 3); a > 0; --a) {
        // Taken by reference, because the quantity bought must be added to the remembered item and
        // not to a copy.
        AccessoryItem &acc = m_accessories[size_t(uniform(0, int(m_accessories.size()) - 1))];
        PurchaseEntry e;
        e.sno = ++sno;
        e.code = acc.code;
        e.itemType = Accessory;
        e.itemName = acc.name;
        e.categoryText = acc.category;
        e.companyCode = QString::number(acc.company);
        e.companyName = companies[acc.company - 1];
        e.modelCode = QString::number(acc.model);
        e.modelName = modelName(acc.model);
        const int qty = uniform(10, 50);
        e.quantity = QString::number(qty);
        e.cost = QString::number(acc.cost);
        e.sale = QString::number(acc.sale);
        storePurchaseLine(m_db, computer, e);
        acc.inStock += qty;
    }
    const Row s = m_db.rows("select SName, Address, CNIC, Contact, Typ from Supplier where SID = ?",
                            {supplier})
                      .front();
    PurchaseHeader h;
    h.supplierCode = QString::number(supplier);
    h.name = toText(s.value(0));
    h.address = toText(s.value(1));
    h.cnic = toText(s.value(2));
    h.contact = toText(s.value(3));
    h.date = day;
    // Read from the stored lines, so it has to come before they are cleared. A supplier with Typ 1
    // is paid in full, others in tenths rounded down: 3 tenths of 123456 are 37036.
    const double total = purchaseTotals(m_db, computer).net;
    // Whole numbers as integers: a double's text turns 1,234,567 into "1.23457e+06".
    h.payment = QString::number(toWhole(s.value(4)) == 1 ? qint64(total)
                                                         : uniform(0, 10) * qint64(total) / 10);
    h.userId = 1;
    h.compN = computer;
    savePurchase(m_db, h, at(day));
    // Done after saving, so that these lines are not counted again in the totals of the next
    // purchase.
    clearPurchaseLines(m_db, computer);
    m_summary.purchases++;
    m_summary.handsets += handsets;
    m_summary.documentLines += sno;
}

// Sells one to three handsets from m_stock, sometimes with an accessory, to a walk-in or an
// account customer. The handsets leave the stock list as they are entered and join m_sold once the
// invoice is saved.
void Generator::invoice(const QDate &day)
{
    int lines = 0;
    // About 70% of invoices have one handset, 19.5% two and 10.5% three, limited to what is in
    // stock.
    const int handsets =
        std::min<int>(int(m_stock.size()), chance(0.7) ? 1 : (chance(0.65) ? 2 : 3));
    const bool walkIn = chance(0.6);
    const int customer =
        walkIn ? uniform(1, counterCustomers) : uniform(counterCustomers + 1, customerCount);
    std::vector<SoldHandset> sold;
    for (int i = 0; i < handsets; ++i) {
        const size_t pick = size_t(uniform(0, int(m_stock.size()) - 1));
        const Handset h = m_stock[pick];
        // Fills the gap with the last handset instead of shifting the list; the order of the stock
        // does not matter. The chosen handset was copied out just before.
        m_stock[pick] = m_stock.back();
        m_stock.pop_back();
        InvoiceEntry e;
        e.sno = ++lines;
        e.code = h.code;
        e.productName = "Mobile Device";
        e.companyCode = QString::number(h.company);
        e.companyName = companies[h.company - 1];
        e.modelCode = QString::number(h.model);
        e.modelName = modelName(h.model);
        e.quantity = "1";
        e.cost = QString::number(h.cost);
        // Between 200 below and 300 above the list price. As that lies at least 500 over the cost,
        // each handset still earns 300 or more.
        const double price = h.sale + 100 * uniform(-2, 3);
        e.sale = QString::number(price);
        e.imei = h.imei;
        storeInvoiceLine(m_db, computer, e);
        sold.push_back({h, customer, price});
    }
    if (chance(0.4)) {
        AccessoryItem &acc = m_accessories[size_t(uniform(0, int(m_accessories.size()) - 1))];
        // An accessory that has run out is skipped, and the quantity below is limited to what is
        // left.
        if (acc.inStock >= 1) {
            InvoiceEntry e;
            e.sno = ++lines;
            e.code = acc.code;
            e.productName = acc.name;
            e.companyCode = QString::number(acc.company);
            e.companyName = companies[acc.company - 1];
            e.modelCode = QString::number(acc.model);
            e.modelName = "model";
            const int qty = std::min<int>(int(acc.inStock), uniform(1, 3));
            e.quantity = QString::number(qty);
            e.cost = QString::number(acc.cost);
            e.sale = QString::number(acc.sale);
            e.itemType = 1;
            storeInvoiceLine(m_db, computer, e);
            acc.inStock -= qty;
        }
    }
    // Possible only when no handset was in stock and no accessory was added; no line was stored
    // then, so there is nothing to clear.
    if (lines == 0)
        return;
    const Row c =
        m_db.rows("select CName, Address, CNIC, Contact, Balance from Customer where CID = ?",
                  {customer})
            .front();
    InvoiceHeader h;
    h.customerCode = QString::number(customer);
    // A walk-in buyer gets an invented name and phone number, while address and CNIC come from the
    // shared account.
    h.name = walkIn ? personName() : toText(c.value(0));
    h.address = toText(c.value(1));
    h.cnic = toText(c.value(2));
    h.contact = walkIn ? QString("0333-%1").arg(uniform(1000000, 9999999)) : toText(c.value(3));
    h.customerType = walkIn ? 1 : 0;
    h.date = day;
    h.prevBalance = walkIn ? 0 : toNumber(c.value(4));
    const double total = invoiceTotals(m_db, computer).net;
    // Walk-ins pay at once; account customers pay between none and all of it in tenths, and the
    // rest is what the month-end payments work on.
    h.received = QString::number(walkIn ? qint64(total) : uniform(0, 10) * qint64(total) / 10);
    h.userId = 1;
    h.compN = computer;
    saveInvoice(m_db, h, at(day));
    clearInvoiceLines(m_db, computer);
    for (const SoldHandset &hs : sold) {
        m_sold.push_back(hs);
        // Keeps the latest 400 handsets sold, so returns concern recent sales and the list does
        // not grow with the history.
        if (m_sold.size() > 400)
            m_sold.erase(m_sold.begin());
    }
    m_summary.invoices++;
    m_summary.documentLines += lines;
}

// One handset back, with the party's details as stored.
void Generator::returnOne(const DocumentKind &kind, const QString &code, int party, double price,
                          const QDate &day)
{
    storeDeviceLine(m_db, kind, computer, {1, code, "1", QString::number(price)});
    // Supplies the table and column names for the customer or the supplier side, which lets one
    // method post both kinds of return.
    const PartyTables &t = partyTables(kind.side);
    const Row p = m_db.rows("select " + t.name + ", Address, CNIC, Contact from " + t.table +
                                " where " + t.key + " = ?",
                            {party})
                      .front();
    DocumentHeader h;
    h.partyCode = QString::number(party);
    h.name = toText(p.value(0));
    h.address = toText(p.value(1));
    h.cnic = toText(p.value(2));
    h.contact = toText(p.value(3));
    h.date = day;
    h.userId = 1;
    h.compN = computer;
    postDocument(m_db, kind, h, at(day));
    clearDocumentLines(m_db, kind, computer);
}

void Generator::saleReturn(const QDate &day)
{
    if (m_sold.empty())
        return;
    const size_t pick = size_t(uniform(0, int(m_sold.size()) - 1));
    const SoldHandset sold = m_sold[pick];
    // Erased in place, unlike in the stock list, because m_sold must stay in order of sale for the
    // oldest to be dropped first.
    m_sold.erase(m_sold.begin() + std::ptrdiff_t(pick));
    // The customer gets back what was paid for it.
    returnOne(saleReturnKind(), sold.handset.code, sold.customer, sold.paid, day);
    // The handset returns under its old code and IMEIs and can be sold again.
    m_stock.push_back(sold.handset);
    m_summary.saleReturns++;
    m_summary.documentLines++;
}

void Generator::purchaseReturn(const QDate &day)
{
    if (m_stock.empty())
        return;
    const size_t pick = size_t(uniform(0, int(m_stock.size()) - 1));
    const Handset handset = m_stock[pick];
    // A handset sent back leaves the stock list for good, so no later invoice can pick it.
    m_stock[pick] = m_stock.back();
    m_stock.pop_back();
    // The stock list does not remember the supplier, so the purchase line with the handset's code
    // is looked up. The code is bought once; max() merely makes the answer a single value.
    const int supplier = int(
        toWhole(m_db.scalar("select max(p.SID) from Purchase l inner join PurchM p on p.CRD = l.CRD"
                            " where l.RNDT = ?",
                            {handset.code})));
    returnOne(purchaseReturnKind(), handset.code, supplier, handset.cost, day);
    m_summary.purchaseReturns++;
    m_summary.documentLines++;
}

// Three in ten customers who owe money pay 30 to 100% of it, and each supplier with a balance gets
// 50 to 100%. Sorting by code matters: it ties the random draws to the same parties in each run.
void Generator::monthEndEntries(const QDate &day)
{
    // Some customers pay part of what they owe; the shop pays its suppliers.
    const Rows owing =
        m_db.rows("select CID, Balance from Customer where Typ = 0 and Balance > 0 order by CID");
    for (const Row &row : owing) {
        if (!chance(0.3))
            continue;
        const int customer = int(toWhole(row.value(0)));
        // Multiplied before dividing, in whole numbers: a balance of 12345 and a draw of 3 give
        // 3703.
        const qint64 paid = toWhole(row.value(1)) * uniform(3, 10) / 10;
        const LedgerEntry e{customer, day, "Cash received", 0, double(paid), 1};
        saveCustomerEntry(m_db, e);
        m_summary.ledgerEntries++;
    }
    for (const Row &row : m_db.rows(
             "select SID, Balance from Supplier where Typ = 0 and Balance > 0 order by SID")) {
        const int supplier = int(toWhole(row.value(0)));
        const LedgerEntry e{
            supplier, day, "Paid by cheque", 0, double(toWhole(row.value(1)) * uniform(5, 10) / 10),
            1};
        saveSupplierEntry(m_db, e);
        m_summary.ledgerEntries++;
    }
}

// Rent and salaries fall on the first of the month; about every other day brings one of the other
// heads. The local draw uses m_expenseRandom, so nothing here disturbs the documents' sequence.
void Generator::expenses(const QDate &day)
{
    const auto draw = [this](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_expenseRandom);
    };
    std::vector<int> heads;
    if (day.day() == 1)
        heads = {0, 1}; // rent and salaries
    if (draw(0, 1) == 1)
        heads.push_back(draw(2, int(std::size(expenseHeads)) - 1));
    ExpenseBook book(m_db);
    for (int h : heads) {
        const DemoHead &head = expenseHeads[h];
        // Dividing the bounds by 50 and multiplying the draw gives round sums: electricity draws
        // 120 to 360, and 121 becomes 6050.
        const int amount = draw(head.least / 50, head.most / 50) * 50;
        // Names the head as its code, spaces and its name, "3     Electricity" for instance, with
        // the codes makeMasters saved.
        ExpenseInput e{0, day, QString("%1     %2").arg(h + 1).arg(QString::fromLatin1(head.name)),
                       QString::fromLatin1(head.details), QString::number(amount)};
        book.add(e);
        m_summary.expenses++;
    }
}

void Generator::makeBanks()
{
    BankAccounts accounts(m_db);
    for (const auto &b : banks) {
        BankRecord bank{0, QString::fromLatin1(b[0]), QString::fromLatin1(b[1]),
                        QString::fromLatin1(b[2]), QStringLiteral("042-111-000-000")};
        bank.code = accounts.nextBankCode();
        // A refusal ends the run as an exception, because bankEntries needs all the accounts to be
        // there.
        if (const Check refused = accounts.saveBank(bank, NumberUse::Proposed))
            throw RefusedError{*refused};
        m_banks.push_back(bank.code);
    }
}

// The takings go to the bank every few days; now and then the shop draws on an
// account (a supplier's cheque, the salaries, cash for the counter).
void Generator::bankEntries(const QDate &day)
{
    const auto draw = [this](int low, int high) {
        return Generator::draw(m_bankRandom, low, high);
    };
    BankAccounts accounts(m_db);
    // Asks for the entry number anew for each entry, as several can be saved on one day.
    const auto save = [&](BankEntryKind kind, qint64 bank, const char *details, qint64 amount) {
        BankEntry entry{kind, accounts.nextEntryNumber(),   bank,
                        day,  QString::fromLatin1(details), double(amount)};
        if (const Check refused = accounts.saveEntry(entry, NumberUse::Proposed))
            throw RefusedError{*refused};
        m_summary.bankEntries++;
    };
    // About every third day 20,000 to 300,000 goes into one of the first two accounts; the payroll
    // account is left out.
    if (draw(0, 2) == 0) {
        const qint64 bank = m_banks[size_t(draw(0, 1))];
        save(BankEntryKind::Deposit, bank, "Cash deposited", qint64(draw(20, 300)) * 1000);
    }
    if (draw(0, 4) == 0) {
        const qint64 bank = m_banks[size_t(draw(0, 1))];
        const double balance = accounts.currentBalance(bank).value_or(0);
        // Half the balance, in thousands: 47,500 gives 47 / 2 = 23, so at most 23,000 is drawn and
        // the account is not overdrawn. Below 5, which means a balance under 10,000, nothing is
        // drawn.
        const qint64 most = qint64(balance / 1000) / 2;
        if (most >= 5) {
            const char *details[] = {"Cheque to supplier", "Cash withdrawn", "Online transfer"};
            save(BankEntryKind::Withdrawal, bank, details[draw(0, 2)],
                 qint64(draw(5, int(std::min<qint64>(most, 500)))) * 1000);
        }
    }
    if (day.day() == 1) {
        // The payroll account: filled on the first, paid out the same day.
        const qint64 payroll = m_banks.back();
        const qint64 salaries = qint64(draw(60, 90)) * 1000;
        save(BankEntryKind::Deposit, payroll, "Transfer for salaries", salaries);
        // Pays out 5,000 less than came in, so the payroll account grows by that much each month.
        save(BankEntryKind::Withdrawal, payroll, "Salaries paid", salaries - 5000);
    }
}

// Masters and banks come before the days, which refer to their codes. Within a day purchases go
// first to give the invoices stock, and month-end entries last so that they see the day's
// balances.
DemoSummary Generator::run(const std::function<void(const QString &)> &progress)
{
    makeMasters();
    makeBanks();
    QElapsedTimer clock;
    clock.start();
    const QDate first(2022, 1, 1);
    for (int month = 0; month < m_options.months; ++month) {
        const QDate start = first.addMonths(month);
        const int days = start.daysInMonth();
        // Each day in one transaction: the postings inside are savepoints of it.
        for (int d = 0; d < days; ++d) {
            const QDate day = start.addDays(d);
            Transaction tx(m_db);
            int bought = 0;
            // The division drops the remainder: 1000 handsets in a month of 31 days are 32 a day,
            // 992 in all, with 20 invoices. These sell about 1.4 handsets each, so the stock
            // slowly grows.
            const int target = m_options.handsetsPerMonth / days;
            const int sales = int(target / 1.6);
            // Estimates the day's documents for the clock: purchases average 24 handsets, then
            // come the sales and two possible returns. A target of 32 gives 1 + 1 + 20 + 2 = 24.
            openDay(target / 24 + 1 + sales + 2);
            while (bought < target) {
                // The last purchase takes what is missing to the day's target and can be smaller
                // than eight.
                const int size = std::min(target - bought, uniform(8, 40));
                purchase(day, size);
                bought += size;
            }
            for (int i = 0; i < sales && !m_stock.empty(); ++i)
                invoice(day);
            if (chance(0.5))
                saleReturn(day);
            if (chance(0.3))
                purchaseReturn(day);
            expenses(day);
            bankEntries(day);
            if (d == days - 1)
                monthEndEntries(day);
            tx.commit();
        }
        // The callback may be left empty. It is called after the month's last commit, so the
        // reported figures are already stored.
        if (progress)
            progress(QString("month %1/%2 (%3): %4 purchases, %5 invoices, %6 handsets, %7 "
                             "document lines so far"
                             " (%8 s)")
                         .arg(month + 1)
                         .arg(m_options.months)
                         .arg(start.toString("MMM yyyy"))
                         .arg(m_summary.purchases)
                         .arg(m_summary.invoices)
                         .arg(m_summary.handsets)
                         .arg(m_summary.documentLines)
                         .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    }
    return m_summary;
}

} // namespace

DemoSummary makeDemoHistory(Database &db, const DemoOptions &options,
                            const std::function<void(const QString &)> &progress)
{
    // A new generator for each call: codes, serials and stock lists start empty and do not take up
    // a history already in the database.
    Generator generator(db, options);
    return generator.run(progress);
}

} // namespace celvano
