// The input is the stored text of an enciphered configuration value.

#include "fuzzing.h"

#include <crux/product/cryptconfigsreader.h>

#include <QSettings>

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    // "Name" under the tests' key. The value is never saved: all objects on a file share its keys.
    static const QString path = test::exePath("cfgs/product.dat");
    static auto* const file = new QSettings(path, QSettings::IniFormat);
    file->setValue("Product/oPLpRjZSkSGxREG-bScWZw..", QString::fromUtf8(input).split(','));

    static auto* const reader = new KCryptConfigsReader(path, {});
    require(!reader->value("Name", "Product").isNull(), "an entry that is present has a value");
}
