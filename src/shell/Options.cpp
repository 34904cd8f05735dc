/*
 * Reads and writes the stored settings behind the printing options, the business details and the
 * logo. Most option setters write the settings row first and then the matching AppState member, so
 * the running program follows without a reload. Business details are checked together, stored in
 * one transaction and only then loaded into memory. Input that fails a check comes back as a
 * Refusal naming the problem, and std::nullopt means nothing was refused.
 */
#include "shell/Options.h"

#include "foundation/AppState.h"
#include "foundation/Database.h"
#include "foundation/Logo.h"
#include "foundation/Routines.h"

#include <QDir>
#include <QFile>

namespace celvano {

namespace {
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

OptionsStore::OptionsStore(Database &db, AppState &state) : m_settings(db), m_state(state) {}

PrintOptions OptionsStore::load()
{
    // The default goes in first, because the note read further down must already see it.
    m_settings.defaultEndNote();
    m_settings.loadPrintOptions(m_state);
    PrintOptions options;
    options.thermal = m_state.ThermalPrinter;
    options.endNote = m_state.PrintEndNote == 1;
    options.previousBalance = m_state.PrintPrevBalance == 1;
    options.maxImei = m_state.MaxImei;
    options.note = toText(m_settings.vallu(EndNoteTextRow));
    // Heading rows count from 1 and the array from 0, so row 6 lands in headings[5].
    for (int row = 1; row <= 6; ++row)
        options.headings[row - 1] = m_settings.headingFlag(Heading(row));
    options.askImeiCheckDigit = m_state.AskImeiCheckDigit;
    return options;
}

void OptionsStore::setThermal(bool thermal)
{
    m_settings.setVallu2(InvoiceSizeRow, flag(thermal));
    m_state.ThermalPrinter = thermal;
}

void OptionsStore::setHeading(Heading heading, bool print)
{
    // Only the stored row changes here; unlike the other setters, this one has no AppState member
    // to keep in step.
    m_settings.setVallu2(int(heading), flag(print));
}

void OptionsStore::setEndNote(bool print)
{
    m_settings.setVallu2(EndNoteFlagRow, flag(print));
    m_state.PrintEndNote = print ? 1 : 0;
}

void OptionsStore::setPreviousBalance(bool print)
{
    m_settings.setVallu2(PrevBalanceFlagRow, flag(print));
    m_state.PrintPrevBalance = print ? 1 : 0;
}

void OptionsStore::setMaxImei(int boxes)
{
    m_settings.setVallu2(ImeiBoxesRow, QString::number(boxes));
    m_state.MaxImei = boxes;
}

void OptionsStore::setAskImeiCheckDigit(bool ask)
{
    m_settings.setAskImeiCheckDigit(ask);
    m_state.AskImeiCheckDigit = ask;
}

Check OptionsStore::saveNote(const QString &note)
{
    const QString trimmed = note.trimmed();
    if (trimmed.isEmpty())
        return Refusal{QStringLiteral("Enter some text to save as Note"), QStringLiteral("Note"),
                       MessageIcon::Warning, QStringLiteral("Text2")};
    m_settings.setVallu(EndNoteTextRow, trimmed);
    return std::nullopt;
}

BusinessDetails readBusinessDetails(Database &db)
{
    BusinessDetails details{"...", "...", "..."};
    // Row number less one indexes this array, so Nbr 2 fills the address. The query's range of 1
    // to 3 keeps the index in bounds, and its null filter lets the dots stand for a missing value.
    QString *boxes[] = {&details.name, &details.address, &details.phone};
    for (const Row &row :
         db.rows("select Nbr, Vallu from Info where Nbr between 1 and 3 and Vallu is not null")) {
        const qint64 nbr = toWhole(row.value(0));
        *boxes[nbr - 1] = toText(row.value(1));
    }
    return details;
}

Check saveBusinessDetails(Database &db, AppState &state, const BusinessDetails &details)
{
    const struct
    {
        QString value, text, title, box;
    } fields[] = {
        {details.name.trimmed(), "Enter Business name.", "Business Name", "Text1"},
        {details.address.trimmed(), "Enter Business Address", "Business Address", "Text2"},
        {details.phone.trimmed(), "Enter Contact Number", "Contact Number", "Text3"},
    };
    // All three are checked before the transaction starts, so one empty field leaves the stored
    // details untouched. The first empty one in this order is the one reported.
    for (const auto &field : fields)
        if (field.value.isEmpty())
            return Refusal{field.text, field.title, MessageIcon::Error, field.box};
    SettingsStore settings(db);
    Transaction tx(db);
    // The rows run on from BusinessNameRow, so the order of the fields above decides which row
    // each value is written to.
    int row = BusinessNameRow;
    for (const auto &field : fields)
        settings.setVallu(row++, field.value);
    tx.commit();
    // Loaded after the commit, so memory takes over only details that are already stored.
    settings.loadBusiness(state);
    return std::nullopt;
}

Check chooseLogo(Database &db, const QString &chosenFile, const QString &logoFile)
{
    const auto refused = [](const QString &text) {
        return Refusal{text, QStringLiteral("Business Mono"), MessageIcon::Error, {}};
    };
    QFile file(chosenFile);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("The picture %1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(chosenFile), file.errorString()));
    const QByteArray picture = file.readAll();
    if (picture.isEmpty())
        return std::nullopt;
    storeLogo(db, picture);
    QString error;
    if (!writeLogoFile(logoFile, picture, &error))
        return refused(QStringLiteral("The logo file %1 cannot be written: %2")
                           .arg(QDir::toNativeSeparators(logoFile), error));
    return std::nullopt;
}

} // namespace celvano
