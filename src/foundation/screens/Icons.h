#pragma once

#include <QIcon>

namespace celvano {

// The program's own icon set: a white symbol on a rounded tile whose colour tells the
// area (purchasing blue, sales green, returns amber, accounts teal, reports violet).
// Drawn, not loaded, so they are crisp at every size and need no icon theme.
enum class Glyph {
    Home,
    MasterData,
    Purchase,
    PurchaseView,
    PurchaseReturn,
    PurchaseReturnView,
    Sale,
    SaleView,
    SaleReturn,
    SaleReturnView,
    Supplier,
    Customer,
    Bank,
    Expenses,
    CashBook,
    Report,
    Search,
    Exit,
    Calculator,
    Printer,
    Settings,
    Administrator,
    Web,
    Database,
};

QIcon glyphIcon(Glyph glyph);

} // namespace celvano
