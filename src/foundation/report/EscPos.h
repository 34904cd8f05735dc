#pragma once

#include <QByteArray>
#include <QImage>

namespace celvano {

class ReportDocument;

// The command language of counter receipt printers (ESC/POS), as far as a receipt
// needs it: the page goes as a picture, so every printer of the kind prints it alike
// whatever fonts it carries.
namespace escpos {

// Dots across the printable width of the paper (203 dots to the inch).
constexpr int dotsForPaper(int paperMillimetres)
{
    return paperMillimetres == 58 ? 384 : 576;
}

QByteArray initialise();    // ESC @
QByteArray feed(int lines); // ESC d n
QByteArray cut();           // GS V 66 0: feed to the cutter and cut
QByteArray drawerPulse();   // ESC p 0 25 250: pin 2, 50 ms on, 500 ms off
// A 1-bit picture as raster commands (GS v 0), in bands of at most `bandRows` rows;
// a dot prints where the picture is dark. The width is rounded up to whole bytes.
QByteArray raster(const QImage &picture, int bandRows = 256);

// A receipt's page as the printer's dots: every page of the document one under the
// other, scaled so that the page's width fills `dotWidth`, in black and white. With
// `barcodesAsDigits` each barcode prints as its digits in large type instead (on 58 mm
// paper a Code 39 module would be about one dot, too narrow for a scanner).
QImage receiptPicture(const ReportDocument &document, int dotWidth, bool barcodesAsDigits);

struct ReceiptOptions
{
    int paperMillimetres = 80;
    bool openDrawer = false;
};
// The whole job: initialise, the page, a feed and a cut, then the drawer's pulse when
// asked for.
QByteArray receiptJob(const ReportDocument &document, const ReceiptOptions &options);
// The pulse alone (the drawer opened without a receipt).
QByteArray drawerJob();

} // namespace escpos
} // namespace celvano
