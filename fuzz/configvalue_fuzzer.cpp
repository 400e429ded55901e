// The input is the stored text of an enciphered configuration value.

#include "fuzzing.h"

#include <crux/product/cryptconfigsreader.h>

#include <QSettings>

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    // "Name" under the tests' key. The reader reads the file's bytes once, so each input is saved
    // and read by a reader of its own.
    static const QString path = test::exePath("cfgs/product.dat");
    static auto* const file = new QSettings(path, QSettings::IniFormat);
    file->setValue("Product/oPLpRjZSkSGxREG-bScWZw..", QString::fromUtf8(input).split(','));
    file->sync();

    KCryptConfigsReader reader(path, {});
    require(!reader.value("Name", "Product").isNull(), "an entry that is present has a value");
}
