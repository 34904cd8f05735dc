/*
 * Turns a value into Code 39 bars through libzint. code39Bars() strips the font's asterisks and
 * passes the rest to encode(), which scales the library's rectangles to fractions of the symbol's
 * width. Start and stop alone are cut out of an encoded "0".
 */
#include "foundation/report/Barcode.h"

#include <zint.h>

#include <memory>

namespace celvano {

namespace {

BarcodeBars encode(const QByteArray &data)
{
    BarcodeBars result;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!symbol) {
        result.error = QStringLiteral("no memory for the barcode");
        return result;
    }
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    int status = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    // Warnings lie below ZINT_ERROR, so a symbol that only drew a warning is still used.
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (status >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0) {
        result.error = QString::fromLatin1(symbol->errtxt);
        return result;
    }
    const double width = symbol->vector->width;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next)
        result.bars.push_back({rect->x / width, rect->width / width});
    return result;
}

} // namespace

BarcodeBars code39Bars(const QString &value)
{
    QString text = value.trimmed();
    const bool framed = text.size() >= 2 && text.startsWith('*') && text.endsWith('*');
    if (framed)
        text = text.mid(1, text.size() - 2);
    if (text.isEmpty() && !framed)
        return {};
    if (!text.isEmpty())
        return encode(text.toUpper().toLatin1());

    // Start and stop alone: encode one character and leave out its five bars.
    BarcodeBars one = encode("0");
    // Start, "0" and stop have five bars each; any other number means encode() failed, and its
    // error goes back as it is.
    if (one.bars.size() != 15)
        return one;
    // The width of one character with its gap. The stop bars move left by it, and dividing by what
    // remains makes the fractions span the symbol again: with a shift of 0.3, a stop bar at 0.8
    // lands at 0.5 / 0.7, about 0.71.
    const double shift = one.bars[10].left - one.bars[5].left;
    const double total = 1.0 - shift;
    BarcodeBars result;
    for (size_t i = 0; i < 15; ++i) {
        if (i >= 5 && i < 10)
            continue;
        const double left = i < 5 ? one.bars[i].left : one.bars[i].left - shift;
        result.bars.push_back({left / total, one.bars[i].width / total});
    }
    return result;
}

} // namespace celvano
