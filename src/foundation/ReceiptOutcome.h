#pragma once

#include <QString>

namespace celvano {

// What the counter's receipt printer did with a job (a receipt, the drawer's pulse).
struct ReceiptOutcome
{
    bool sent = false;
    bool drawerOpened = false;
    QString message; // why nothing was printed
};

} // namespace celvano
