#pragma once

#include "foundation/BoundQuery.h"
#include "foundation/Refusal.h"
#include "foundation/ReportRequest.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace celvano {

class Database;

// The five lists of the master data screen, numbered as its tabs.
enum class MasterList { Company = 0, Model = 1, Supplier = 2, Customer = 3, Category = 4 };

// Party types as stored in Customer.Typ and Supplier.Typ.
enum PartyType { RegularParty = 0, CounterParty = 1 };

struct CompanyRecord
{
    qint64 number = 0; // CMP
    QString name;
};

struct ModelRecord
{
    qint64 number = 0; // MdID
    QString name;
    qint64 company = 0; // Cmp; 0 when no company is chosen
    QString companyName;
};

struct CategoryRecord
{
    qint64 number = 0; // CTID
    QString name;
};

// A customer or a supplier.
struct PartyRecord
{
    qint64 number = 0; // CID or SID
    QString name, address, contact, cnic;
    int type = RegularParty;
    qint64 balance = 0; // read only: the ledger recomputation writes it
};

// Where the number of an entry frame came from. A proposed number (from Clear) is
// for a new record: should another computer have saved a record under it meanwhile,
// the new record takes the next free number rather than overwrite that one. A held
// number belongs to a record the screen loaded for editing or saved before, and
// saving writes that record again.
enum class NumberUse { Proposed, Held };

// The master lists: saving, deleting with the in-use checks, next numbers, the grid
// and list queries of the master data screen, the reports of the lists, and the
// look-ups that the document screens make.
class MasterData
{
public:
    explicit MasterData(Database &db) : m_db(db) {}

    // The number the next new record of a list is proposed.
    qint64 nextNumber(MasterList list) const;

    // Saving: checks the required fields (the refusal names the box that takes the
    // focus), then writes the record in one transaction: a record of that number is
    // changed, otherwise added. Names and texts are stored trimmed. On success the
    // record's number is the one written (a zero number takes the next number).
    Check save(CompanyRecord &company, NumberUse use);
    Check save(ModelRecord &model, NumberUse use);
    Check save(CategoryRecord &category, NumberUse use);
    // `list` is MasterList::Supplier or MasterList::Customer; a new party has balance 0.
    Check save(MasterList list, PartyRecord &party, NumberUse use);

    // Whether other records refer to this one, so that it may not be deleted.
    bool inUse(MasterList list, qint64 number) const;
    // What a refused deletion says: only a category in use says something; the
    // other lists refuse without a word (no refusal).
    static Check inUseMessage(MasterList list);
    // Deletes the record unless it is in use, checked again in the same transaction
    // so that a record taken into use meanwhile stays. Returns whether it was deleted.
    bool remove(MasterList list, qint64 number);

    // The grid of a list: the record number in the first column. `search` (trimmed,
    // found as typed, letter case aside) narrows the supplier and customer grids.
    static BoundQuery gridQuery(MasterList list, const QString &search = {});
    // The company list of the model tab: number and name, ordered by name.
    static BoundQuery companyListQuery(const QString &search = {});

    // The report of a list, as "&Report" prints it.
    static std::optional<ReportRequest> report(MasterList list, bool withHeading);
    // The same by the report's name (rptCompany, rptModels, rptSupplier, rptCustomer,
    // rptCategory).
    static std::optional<ReportRequest> report(const QString &name, bool withHeading);
    static QStringList reportNames();

    // Look-ups for the document screens. Names are empty when the record is missing.
    QString companyName(qint64 number) const;
    QString modelName(qint64 number) const;
    QString categoryName(qint64 number) const;
    // Companies whose name contains `search` (all when empty), ordered by name.
    std::vector<CompanyRecord> companies(const QString &search = {}) const;
    // The models of a company, ordered by name.
    std::vector<ModelRecord> models(qint64 company) const;
    // Every category, ordered by name.
    std::vector<CategoryRecord> categories() const;
    std::optional<PartyRecord> party(MasterList list, qint64 number) const;

private:
    qint64 write(MasterList list, qint64 number, NumberUse use, const QVariantList &values);
    // The party's ledger and balance recomputed whole, as its kind now says.
    void recomputeParty(MasterList list, int party);

    Database &m_db;
};

// The items of the party type lists: "0        Regular" and "1        Counter".
QStringList partyTypeItems();
// The type an item of that list stands for: its first character.
int partyTypeOf(const QString &listText);
// The company number at the start of a company list item ("12     Samsung" gives 12);
// 0 when the text does not begin with a number.
qint64 companyNumberOf(const QString &listText);

} // namespace celvano
